#pragma once
// The asset check's look at what objects draw with: every mesh file read whole by the OBJ reader and every
// picture loaded so far decoded whole (SDL_image, no window needed), so a cut or garbled file is found
// before a player meets it.
#include <string>
#include <vector>

namespace engine {

class Assets;
class GameObject;

/// Problems, one line each, of the mesh files of the MeshRenderers on `objects` (and their children) and
/// of every picture in `assets`' cache.
std::vector<std::string> checkMeshesAndPictures(Assets& assets, const std::vector<const GameObject*>& objects);

}  // namespace engine
