/*
 * Looks up the child "Stats" once at the start and hides it, then lets the pointer events switch
 * it; without such a child the handlers do nothing.
 */
#include "game/menus/buttonStats.h"

#include "engine/core/Transform.h"

namespace game {

void buttonStats::start() {
  if (engine::Transform* child = transform().find("Stats")) stats = child->gameObject();
  if (stats) stats->setActive(false);
}

void buttonStats::onPointerEnter(const engine::PointerEvent&) {
  if (stats) stats->setActive(true);
}

void buttonStats::onPointerExit(const engine::PointerEvent&) {
  if (stats) stats->setActive(false);
}

void buttonStats::onPointerDown(const engine::PointerEvent&) {
  if (stats) stats->setActive(false);
}

}  // namespace game
