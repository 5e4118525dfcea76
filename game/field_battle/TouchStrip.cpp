/*
 * Decides whether a touch strip stays in its scene, maps a direction name to one of the caller's
 * held flags, and turns four such flags into a move of the main camera. The flags belong to the
 * caller, and nothing is kept here between calls.
 */
#include "game/field_battle/TouchStrip.h"

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/field_battle/FieldBattleState.h"

namespace game {

void keepStripOnlyWithTouchLayout(engine::Behaviour& strip) {
  engine::World& w = strip.world();
  const int choice = FieldBattleState::of(w).touchLayout;
  // 0 removes the strip whatever the device is; only a negative choice asks the input.
  const bool keep = choice > 0 || (choice < 0 && w.input().touchIsMainInput());
  if (keep) return;
  strip.gameObject().setActive(false);
  w.destroy(strip.gameObject());
}

bool* arrowFlag(const std::string& direction, bool& right, bool& left, bool& up, bool& down) {
  if (direction == "right") return &right;
  if (direction == "left") return &left;
  if (direction == "up") return &up;
  if (direction == "down") return &down;
  return nullptr;
}

void panMainCamera(engine::World& world, float step, bool left, bool right, bool up, bool down) {
  engine::Camera* camera = engine::Camera::main(world);
  if (!camera) return;
  engine::Transform& t = camera->transform();
  glm::vec3 move(0.0f);
  if (left) move -= t.right() * step;
  if (right) move += t.right() * step;
  if (up) move += t.forward() * step;
  if (down) move -= t.forward() * step;
  // Opposite arrows cancel out, and the position is then not written.
  if (move != glm::vec3(0.0f)) t.setPosition(t.position() + move);
}

}  // namespace game
