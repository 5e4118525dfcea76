/*
 * Turns touches and the mouse into one pointer for the field battle. The press and hold tests
 * answer when, pointerPosition() answers where, and the ray and interface tests build on that
 * position. Nothing is stored between calls, so answers follow the current input.
 */
#include "game/field_battle/FieldInput.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/field_battle/FieldBattleState.h"

namespace game {

bool primaryPressedThisFrame(const engine::Input& input) {
  if (input.getMouseButtonDown(0)) return true;
  // A press counts from any finger, whereas holding and position follow only the first touch.
  for (const engine::Touch& t : input.touches())
    if (t.phase == engine::TouchPhase::Began) return true;
  return false;
}

bool primaryHeld(const engine::Input& input) {
  if (input.getMouseButton(0)) return true;
  if (input.touchCount() == 0) return false;
  const engine::TouchPhase phase = input.getTouch(0).phase;
  return phase != engine::TouchPhase::Ended && phase != engine::TouchPhase::Canceled;
}

glm::vec2 pointerPosition(const engine::Input& input) {
  if (input.touchCount() > 0) return input.getTouch(0).position;
  return input.mousePosition();
}

bool rayFromPointer(engine::World& world, engine::RaycastHit& hit) {
  engine::Camera* camera = engine::Camera::main(world);
  if (!camera) return false;
  return engine::physics::raycast(world, camera->screenPointToRay(pointerPosition(world.input())), hit);
}

bool pointerOverInterface(engine::World& world) {
  if (engine::isPointerOverInterface(world)) return true;
  const glm::vec4 box = FieldBattleState::of(world).minimapBox;
  // Manager leaves a zero-sized box while the minimap is hidden. Without this check the inclusive
  // test below would still match a pointer at exactly (0, 0).
  if (box.z <= 0.0f || box.w <= 0.0f) return false;
  const glm::vec2 p = pointerPosition(world.input());
  return p.x >= box.x && p.x <= box.x + box.z && p.y >= box.y && p.y <= box.y + box.w;
}

}  // namespace game
