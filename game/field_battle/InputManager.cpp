/*
 * Tests whether a tap ended on an object of a given name, by casting a ray from the main camera
 * through the release point. The member version forwards to the static one, and both leave their
 * findings in the shared battle state.
 */
#include "game/field_battle/InputManager.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/field_battle/FieldBattleState.h"

namespace game {

bool InputManager::GetInput(const std::string& _targetName) { return GetInput(world(), _targetName); }

bool InputManager::GetInput(engine::World& world, const std::string& _targetName) {
  const engine::Input& in = world.input();
  glm::vec2 point;
  if (in.touchCount() > 0 && in.getTouch(0).phase == engine::TouchPhase::Ended)
    point = in.getTouch(0).position;
  else if (in.getMouseButtonUp(0))
    point = in.mousePosition();
  else
    return false;
  engine::Camera* camera = engine::Camera::main(world);
  if (!camera) return false;
  FieldBattleState& state = FieldBattleState::of(world);
  state.masterRay = camera->screenPointToRay(point);
  // Hit and object are cleared before the cast, so a miss leaves no object from an earlier tap.
  // Frames without a release return sooner and keep the last result.
  state.masterHitInfo = {};
  state.masterObjectTapped = {};
  if (!engine::physics::raycast(world, state.masterRay, state.masterHitInfo)) return false;
  state.masterObjectTapped = state.masterHitInfo.gameObject();
  return state.masterObjectTapped && state.masterObjectTapped->name() == _targetName;
}

}  // namespace game
