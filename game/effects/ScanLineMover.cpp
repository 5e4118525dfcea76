/*
 * Moves the object along z at 0.95 units per second, jumping from -7.5 back to 7.5.
 */
#include "game/effects/ScanLineMover.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void ScanLineMover::update() {
  glm::vec3 p = transform().position();
  p.z -= 0.95f * time().deltaTime();
  if (p.z < -7.5f) p.z = 7.5f;
  transform().setPosition(p);
}

}  // namespace game
