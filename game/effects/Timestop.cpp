/*
 * Sets the time scale to zero again on every update.
 */
#include "game/effects/Timestop.h"

#include "engine/core/Time.h"

namespace game {

void Timestop::update() { time().setTimeScale(0.0f); }

}  // namespace game
