#pragma once
// Drifts a cloud sideways across the battlefield and removes it once it is well off screen.
#include "engine/core/Behaviour.h"

namespace game {

class CloudMover final : public engine::Behaviour {
 public:
  /// Drawn on creation: 2 to 11.
  float speed = 0.0f;
  /// -1 for a cloud that starts on the right (x ≥ 0), +1 otherwise.
  float dir = 0.0f;

  void awake() override;
  void update() override;
};

}  // namespace game
