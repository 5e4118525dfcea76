#pragma once
// Moves a camera over the ground with the keyboard's axes, easing in and out, inside a rectangle.
#include "engine/core/Behaviour.h"

namespace game {

class CameraBehaviors final : public engine::Behaviour {
 public:
  // Level data.
  float maxSpeed = 1.0f;
  /// Share of the gap to the wanted speed closed each frame.
  float breakSpeed = 0.1f;
  /// Limits of z (top, bottom) and x (left, right); with an axis inverted its two limits swap roles.
  float BoundTop = 0.0f;
  float BoundBottom = 0.0f;
  float BoundLeft = 0.0f;
  float BoundRight = 0.0f;
  bool InvertX = false;
  bool InvertZ = false;

  // Runtime: world units per frame.
  float dest_speedX = 0.0f;
  float dest_speedZ = 0.0f;
  float speedX = 0.0f;
  float speedZ = 0.0f;

  void update() override;

  /// `v` held by the two limits: within [low, high], or with `inverted` first lowered to `low` when
  /// above it, then raised to `high` when below it.
  static float holdWithin(float v, float low, float high, bool inverted);
};

}  // namespace game
