/*
 * Destroys its object once target is empty, but not in the first three seconds, when target may
 * still be unset.
 */
#include "game/campaign/battlefield/waveCircleManager.h"

#include "engine/core/World.h"

namespace game {

void waveCircleManager::start() { arm(); }

void waveCircleManager::update() {
  if (runUpdate && !target) world().destroy(gameObject());
}

engine::Routine waveCircleManager::arm() {
  runUpdate = false;
  co_await engine::waitSeconds(3.0);
  runUpdate = true;
}

}  // namespace game
