#pragma once
// Removes its object `destroyTime` seconds after its first frame.
#include "engine/core/Behaviour.h"

namespace game {

class DestroyDelayed final : public engine::Behaviour {
 public:
  /// Seconds of game time.
  float destroyTime = 5.0f;

  void start() override;
};

}  // namespace game
