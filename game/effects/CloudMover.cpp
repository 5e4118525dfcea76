/*
 * Picks a random speed and a direction towards the centre, then moves the cloud until it passes 25
 * units on either side.
 */
#include "game/effects/CloudMover.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace game {

void CloudMover::awake() {
  speed = static_cast<float>(world().cosmeticRandom().range(2, 11));
  dir = transform().position().x >= 0.0f ? -1.0f : 1.0f;
}

void CloudMover::update() {
  if (gameObject().removalPending()) return;
  glm::vec3 p = transform().position();
  // Speed 10 gives 1 unit per second sideways and 0.35 along z.
  p += glm::vec3(dir * 0.1f, 0.0f, 0.035f) * time().deltaTime() * speed;
  transform().setPosition(p);
  if (p.x > 25.0f || p.x < -25.0f) world().destroy(gameObject());
}

}  // namespace game
