/*
 * Sets the material colour to white once in start(), if there is a Renderer.
 */
#include "game/effects/resetMaterialColor.h"

#include "engine/render/Renderer.h"

namespace game {

void resetMaterialColor::start() {
  if (auto* renderer = gameObject().getComponent<engine::Renderer>()) renderer->material().setColor(engine::Color::white());
}

}  // namespace game
