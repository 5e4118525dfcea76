/*
 * Asks the world on start to destroy its own object after 0.8 seconds.
 */
#include "game/campaign/battlefield/stone.h"

#include "engine/core/World.h"

namespace game {

void stone::start() { world().destroy(gameObject(), 0.8f); }

}  // namespace game
