/*
 * Turns the object each frame; the minus sign makes positive speeds counter-clockwise.
 */
#include "game/effects/SimpleRotation.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void SimpleRotation::update() { transform().rotate({0.0f, -speed * time().deltaTime(), 0.0f}, engine::Space::Self); }

}  // namespace game
