#pragma once
// garrison --bake-navmesh SCENE: loads the scene without a window, builds its navigation mesh and writes
// it beside the scene's file, where loading the scene finds it.
#include <ostream>
#include <string>

namespace engine {

/// Returns the process exit code: 0 when the file was written, 1 (with a message on `err`) otherwise.
int bakeNavMeshCommand(const std::string& assetsDir, const std::string& scene, std::ostream& out, std::ostream& err);

}  // namespace engine
