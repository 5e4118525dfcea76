#pragma once
// Reads scenes and object templates from level data (JSON under the assets folder).
//
// A scene file:     {"objects": [OBJECT, ...]}
// A template file:  {"object": OBJECT}
// An OBJECT:        {"name": "Base", "tag": "Base", "layer": 0 (drawing layer, 0 to 31), "active": true,
//                    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//                    "components": [{"type": "baseManager", "enabled": true, "capacity": 30, ...}],
//                    "children": [OBJECT, ...]}
// An object may be a copy of a template: {"template": "templates/base.json", "name": "Base3", ...}. Its
// "components" entries then change the fields of the template's component of that type (or add one), and
// its "children" entries change the template's child of that name (or add one).
// References to objects are paths of names from the top of the same file ("Canvas/Panel/Button").
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

namespace engine {

class Assets;
class TypeRegistry;

class LevelLoader {
 public:
  LevelLoader(Assets& assets, const TypeRegistry& types) : assets_(assets), types_(types) {}

  /// Builds every object of a scene file, detached, parents before children, in file order.
  /// Throws LevelDataError (file, object path, field) or AssetError.
  std::vector<std::unique_ptr<GameObject>> buildScene(std::string_view path);
  /// Builds a template; used by the asset store, which caches the result.
  std::shared_ptr<const Template> buildTemplate(std::string_view path);

 private:
  Assets& assets_;
  const TypeRegistry& types_;
};

}  // namespace engine
