#pragma once
// The progress reset: when its scene starts it erases the whole saved-settings store and seeds the
// per-level lock keys "scene" + world + ":" + level with 0.
#include "engine/core/Behaviour.h"

namespace game {

class LockLevel final : public engine::Behaviour {
 public:
  // The loop position.
  int worldIndex = 0;
  int levelIndex = 0;

  void start() override;
};

}  // namespace game
