/*
 * Empties the settings store, then writes a 0 for the levels from 2 up in each world, with both
 * counts taken from MenusState.
 */
#include "game/menus/LockLevel.h"

#include <string>

#include "engine/prefs/Prefs.h"
#include "game/menus/MenusState.h"

namespace game {

void LockLevel::start() {
  engine::Prefs& store = prefs();
  // Must come before the loops, or it would erase the keys they write.
  store.deleteAll();
  const MenusState& table = MenusState::of(world());
  // The first level of each world has no key.
  for (worldIndex = 1; worldIndex <= table.worlds; ++worldIndex)
    for (levelIndex = 2; levelIndex <= table.levels; ++levelIndex) {
      const std::string key = "scene" + std::to_string(worldIndex) + ":" + std::to_string(levelIndex);
      if (!store.hasKey(key)) store.setInt(key, 0);
    }
}

}  // namespace game
