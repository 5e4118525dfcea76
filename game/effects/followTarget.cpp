/*
 * Copies the target's position plus the offset each update, leaving rotation alone.
 */
#include "game/effects/followTarget.h"

#include "engine/core/Transform.h"

namespace game {

void followTarget::update() {
  if (targetToFollow) transform().setPosition(targetToFollow->transform().position() + offset);
}

}  // namespace game
