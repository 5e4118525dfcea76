/*
 * Schedules its own object's removal in start(), destroyTime seconds ahead.
 */
#include "game/effects/DestroyDelayed.h"

#include "engine/core/World.h"

namespace game {

void DestroyDelayed::start() { world().destroy(gameObject(), destroyTime); }

}  // namespace game
