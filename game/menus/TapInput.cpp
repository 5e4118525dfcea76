/*
 * Finds this frame's tap and the object under a screen point. tapOverInterface() checks touch and
 * mouse in the same order as tapThisFrame(), so both judge the same pointer.
 */
#include "game/menus/TapInput.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

namespace game {

bool tapThisFrame(const engine::Input& input, glm::vec2& point) {
  if (input.touchCount() > 0 && input.getTouch(0).phase == engine::TouchPhase::Ended) {
    point = input.getTouch(0).position;
    return true;
  }
  if (input.getMouseButtonUp(0)) {
    point = input.mousePosition();
    return true;
  }
  return false;
}

bool tapOverInterface(engine::World& world) {
  const engine::Input& input = world.input();
  if (input.touchCount() > 0 && input.getTouch(0).phase == engine::TouchPhase::Ended)
    return engine::isPointerOverInterface(world, input.getTouch(0).fingerId);
  // Reached without a mouse release too, so the answer concerns a tap only when tapThisFrame() was
  // true.
  return engine::isPointerOverInterface(world, engine::kMousePointerId);
}

engine::GameObject* objectUnderPoint(engine::World& world, glm::vec2 point, engine::Ray* ray, engine::RaycastHit* hit) {
  engine::Camera* camera = engine::Camera::main(world);
  if (!camera) return nullptr;
  const engine::Ray cast = camera->screenPointToRay(point);
  if (ray) *ray = cast;
  engine::RaycastHit found;
  // On a miss the caller's ray is already filled but its hit stays unchanged; without a camera
  // neither is written.
  if (!engine::physics::raycast(world, cast, found)) return nullptr;
  if (hit) *hit = found;
  return found.gameObject();
}

}  // namespace game
