/*
 * Copies fifteen saved values into fields at start, then hides lock overlays from those fields on
 * every update. Two tables of member pointers, matched by index, let one loop walk the separately
 * named fields.
 */
#include "game/menus/MenuLevelLock.h"

#include <string>

#include "engine/prefs/Prefs.h"

namespace game {

const std::array<int MenuLevelLock::*, 15>& MenuLevelLock::reachedFields() {
  using M = MenuLevelLock;
  static const std::array<int M::*, 15> fields{
      &M::levelReached1,  &M::levelReached2,  &M::levelReached3,  &M::levelReached4,  &M::levelReached5,
      &M::levelReached6,  &M::levelReached7,  &M::levelReached8,  &M::levelReached9,  &M::levelReached10,
      &M::levelReached11, &M::levelReached12, &M::levelReached13, &M::levelReached14, &M::levelReached15};
  return fields;
}

const std::array<engine::Handle<engine::GameObject> MenuLevelLock::*, 15>& MenuLevelLock::overlayFields() {
  using M = MenuLevelLock;
  // Index n here belongs to index n of reachedFields(): a 1 in "SavedLevel3" (n = 2) hides
  // level4Unlocked. Reordering one table alone would open the wrong levels.
  static const std::array<engine::Handle<engine::GameObject> M::*, 15> fields{
      &M::level2Unlocked,  &M::level3Unlocked,  &M::level4Unlocked,  &M::level5Unlocked,  &M::level6Unlocked,
      &M::level7Unlocked,  &M::level8Unlocked,  &M::level9Unlocked,  &M::level10Unlocked, &M::level11Unlocked,
      &M::level12Unlocked, &M::level13Unlocked, &M::level14Unlocked, &M::level15Unlocked, &M::level16Unlocked};
  return fields;
}

void MenuLevelLock::start() {
  for (std::size_t n = 0; n < 15; ++n) this->*reachedFields()[n] = prefs().getInt("SavedLevel" + std::to_string(n + 1));
}

void MenuLevelLock::update() {
  for (std::size_t n = 0; n < 15; ++n) {
    // Only exactly 1 opens a level. A key saved after start() has run is not noticed, because the
    // fields are not read again.
    if (this->*reachedFields()[n] != 1) continue;
    const engine::Handle<engine::GameObject>& overlay = this->*overlayFields()[n];
    if (overlay) overlay->setActive(false);
  }
}

}  // namespace game
