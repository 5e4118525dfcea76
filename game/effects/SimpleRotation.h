#pragma once
// Spins its object about its own up axis.
#include "engine/core/Behaviour.h"

namespace game {

class SimpleRotation final : public engine::Behaviour {
 public:
  /// Degrees per second of game time; positive turns counter-clockwise seen from above.
  float speed = 0.0f;

  void update() override;
};

}  // namespace game
