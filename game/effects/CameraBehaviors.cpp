/*
 * Eases the speed towards the axis input, moves the camera and then clamps it, so the stored
 * position stays within the limits.
 */
#include "game/effects/CameraBehaviors.h"

#include "engine/core/Maths.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace game {

void CameraBehaviors::update() {
  dest_speedX = input().getAxis("Horizontal");
  dest_speedZ = input().getAxis("Vertical");
  speedX = engine::maths::lerp(speedX, dest_speedX, breakSpeed);
  speedZ = engine::maths::lerp(speedZ, dest_speedZ, breakSpeed);
  glm::vec3 p = transform().position();
  p.x = InvertX ? p.x - speedX : p.x + speedX;
  p.z = InvertZ ? p.z - speedZ : p.z + speedZ;
  p.x = holdWithin(p.x, BoundLeft, BoundRight, InvertX);
  p.z = holdWithin(p.z, BoundTop, BoundBottom, InvertZ);
  transform().setPosition(p);
}

float CameraBehaviors::holdWithin(float v, float low, float high, bool inverted) {
  // Inverted limits are expected in descending order: with low 10 and high -10, 12 becomes 10 and
  // -12 becomes -10.
  if (inverted) {
    if (v > low) v = low;
    if (v < high) v = high;
  } else {
    if (v < low) v = low;
    if (v > high) v = high;
  }
  return v;
}

}  // namespace game
