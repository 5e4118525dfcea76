/*
 * Gathers the given objects and their descendants, then reads the OBJ file behind each
 * MeshRenderer set to a file mesh, and after that decodes every picture the asset cache holds.
 * Failures become text lines in one list rather than ending the run, so a single pass can report
 * several broken files. An empty list means no problem was found.
 */
#include "engine/render/MeshAndPictureCheck.h"

#include <SDL_image.h>

#include <set>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshData.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

std::string pathOf(const GameObject& object) {
  std::string path = object.name();
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

void collect(const GameObject& object, std::vector<const GameObject*>& out, std::set<const GameObject*>& seen) {
  // An object listed both by itself and under a listed parent is taken once, and its subtree is
  // not walked again.
  if (!seen.insert(&object).second) return;
  out.push_back(&object);
  for (int i = 0; i < object.transform().childCount(); ++i)
    collect(object.transform().getChild(i)->gameObject(), out, seen);
}

}  // namespace

std::vector<std::string> checkMeshesAndPictures(Assets& assets, const std::vector<const GameObject*>& objects) {
  std::vector<std::string> problems;
  std::vector<const GameObject*> all;
  std::set<const GameObject*> seen;
  for (const GameObject* object : objects) collect(*object, all, seen);

  std::set<std::string> meshesRead;
  for (const GameObject* object : all) {
    const auto* renderer = object->getComponent<MeshRenderer>();
    if (!renderer || renderer->mesh != MeshKind::File) continue;
    const std::string where = "object \"" + pathOf(*object) + "\": MeshRenderer: ";
    if (renderer->meshFile.empty()) {
      problems.push_back(where + "mesh \"file\" names no meshFile");
      continue;
    }
    // The name is recorded before the read, so a file shared by many objects is parsed once and a
    // broken one is reported only for the first object that uses it.
    if (!meshesRead.insert(renderer->meshFile).second) continue;
    try {
      parseObjMeshData(assets.readText(renderer->meshFile), renderer->meshFile);
    } catch (const std::exception& e) {
      problems.push_back(where + e.what());
    }
  }

  for (const std::string& path : assets.cachedPaths(typeid(Texture))) {
    const std::string full = assets.resolve(path).string();
    SDL_Surface* picture = IMG_Load(full.c_str());
    if (!picture) {
      problems.push_back("picture \"" + path + "\" cannot be decoded: " + IMG_GetError());
      continue;
    }
    // IMG_Load hands over ownership of the surface; only the success of the decode matters here.
    SDL_FreeSurface(picture);
  }
  return problems;
}

}  // namespace engine
