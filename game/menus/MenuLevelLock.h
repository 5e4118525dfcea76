#pragma once
// The lock overlays of a menu of up to 16 levels: level n + 1's overlay is hidden once "SavedLevel" + n
// holds 1.
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace game {

class MenuLevelLock final : public engine::Behaviour {
 public:
  // Read from "SavedLevel1" to "SavedLevel15" when the scene starts.
  int levelReached1 = 0, levelReached2 = 0, levelReached3 = 0, levelReached4 = 0, levelReached5 = 0;
  int levelReached6 = 0, levelReached7 = 0, levelReached8 = 0, levelReached9 = 0, levelReached10 = 0;
  int levelReached11 = 0, levelReached12 = 0, levelReached13 = 0, levelReached14 = 0, levelReached15 = 0;

  // Level data: the lock overlays of levels 2 to 16.
  engine::Handle<engine::GameObject> level2Unlocked, level3Unlocked, level4Unlocked, level5Unlocked, level6Unlocked;
  engine::Handle<engine::GameObject> level7Unlocked, level8Unlocked, level9Unlocked, level10Unlocked, level11Unlocked;
  engine::Handle<engine::GameObject> level12Unlocked, level13Unlocked, level14Unlocked, level15Unlocked,
      level16Unlocked;

  void start() override;
  void update() override;

  /// levelReached1 .. levelReached15 in order.
  static const std::array<int MenuLevelLock::*, 15>& reachedFields();
  /// level2Unlocked .. level16Unlocked in order.
  static const std::array<engine::Handle<engine::GameObject> MenuLevelLock::*, 15>& overlayFields();
};

}  // namespace game
