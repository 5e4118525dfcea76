/*
 * Decides once in start() whether the scene gets clouds, then repeats them through a flag. The
 * first routine waits, draws the interval and sets canCreateCloud; update() sees the flag and
 * starts cloudRun(), which sets it again after its own wait.
 */
#include "game/effects/FXCreator.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

void FXCreator::start() {
  if (draw() > cloudFxCreationChance) firstCloudAfterDelay();
}

void FXCreator::update() {
  if (canCreateCloud) cloudRun();
}

float FXCreator::draw() { return drawChance ? drawChance() : world().cosmeticRandom().value(); }

engine::Routine FXCreator::firstCloudAfterDelay() {
  co_await engine::waitSeconds(world().cosmeticRandom().range(5, 19));
  cloudCreationDelay = static_cast<float>(world().cosmeticRandom().range(30, 59));
  canCreateCloud = true;
}

engine::Routine FXCreator::cloudRun() {
  // Cleared before the wait, so the next update() does not start a second run.
  canCreateCloud = false;
  const bool fromTheRight = draw() > 0.5f;
  if (!cloudFX.empty() && cloudFX.front()) {
    const glm::vec3 at = fromTheRight ? glm::vec3(15.0f, 0.6f, -3.5f) : glm::vec3(-15.0f, 0.6f, -3.0f);
    auto& cloud = world().instantiate(*cloudFX.front(), at, engine::quatFromEuler({0.0f, 180.0f, 0.0f}));
    cloud.setName("CloudFX");
  }
  // Waits even when no template was available.
  co_await engine::waitSeconds(cloudCreationDelay * 1.2f);
  canCreateCloud = true;
}

}  // namespace game
