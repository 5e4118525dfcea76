/*
 * Clamps the position against markers read anew each update, so moving a marker moves the border.
 * A marker that is not set leaves its side open.
 */
#include "game/effects/CameraBorderRestrict.h"

#include "engine/core/Transform.h"

namespace game {

void CameraBorderRestrict::update() {
  glm::vec3 p = transform().position();
  if (X1 && p.x <= X1->transform().position().x) p.x = X1->transform().position().x;
  if (X2 && p.x >= X2->transform().position().x) p.x = X2->transform().position().x;
  if (Z1 && p.z <= Z1->transform().position().z) p.z = Z1->transform().position().z;
  if (Z2 && p.z >= Z2->transform().position().z) p.z = Z2->transform().position().z;
  transform().setPosition(p);
}

}  // namespace game
