/*
 * Schedules its own object's removal in start(), with lifetime as the delay.
 */
#include "game/effects/DeleteParticles.h"

#include "engine/core/World.h"

namespace game {

void DeleteParticles::start() { world().destroy(gameObject(), lifetime); }

}  // namespace game
