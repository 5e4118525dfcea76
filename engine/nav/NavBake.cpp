#include "engine/nav/NavBake.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/nav/NavCrowd.h"

namespace engine {

int bakeNavMeshCommand(const std::string& assetsDir, const std::string& scene, std::ostream& out, std::ostream& err) {
  WorldConfig config;
  config.assetsDir = assetsDir;
  World world(config);
  try {
    world.scenes().loadBuildList();
    world.scenes().loadNow(scene);
  } catch (const std::exception& e) {
    err << "error: " << e.what() << "\n";
    return 1;
  }
  auto* crowd = world.system<NavCrowd>();
  if (!crowd) {
    err << "error: scene \"" << scene << "\" has no navigation sources\n";
    return 1;
  }
  if (const std::string problem = crowd->bake(); !problem.empty()) {
    err << "error: " << problem << "\n";
    return 1;
  }
  const NavMeshInfo& info = crowd->meshInfo();
  out << "baked " << NavCrowd::bakedFilePath(scene) << ": " << info.polygons << " polygons\n";
  return 0;
}

}  // namespace engine
