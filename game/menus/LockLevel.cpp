#include "game/menus/LockLevel.h"

#include <string>

#include "engine/prefs/Prefs.h"

namespace game {

int LockLevel::worlds = 4;
int LockLevel::levels = 20;

void LockLevel::start() {
  engine::Prefs& store = prefs();
  store.deleteAll();
  // The first level of each world has no key.
  for (worldIndex = 1; worldIndex <= worlds; ++worldIndex)
    for (levelIndex = 2; levelIndex <= levels; ++levelIndex) {
      const std::string key = "scene" + std::to_string(worldIndex) + ":" + std::to_string(levelIndex);
      if (!store.hasKey(key)) store.setInt(key, 0);
    }
}

}  // namespace game
