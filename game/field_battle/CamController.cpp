#include "game/field_battle/CamController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/field_battle/FieldBattleState.h"

namespace game {

bool touchLayoutPresent(engine::World& world) { return world.find("Mobile") != nullptr; }

void CamController::awake() {
  const glm::vec3 euler = transform().localEulerAngles();
  rotationY = euler.y;
  rotationX = euler.x;
}

void CamController::update() {
  if (!touchLayoutPresent(world())) {
    desktopControls();
    return;
  }
  touchGestures();
}

void CamController::desktopControls() {
  const FieldBattleState& state = FieldBattleState::of(world());
  const engine::Input& in = input();
  engine::Transform& t = transform();
  const float step = time().deltaTime() * state.movespeed;
  glm::vec3 move(0.0f);
  if (in.getKey("a")) move -= t.right() * step;
  if (in.getKey("d")) move += t.right() * step;
  if (in.getKey("w")) move += t.up() * step;
  if (in.getKey("s")) move -= t.up() * step;
  move += t.forward() * (in.mouseScrollDelta().y * time().deltaTime() * state.zoomSpeed);
  if (move != glm::vec3(0.0f)) t.setPosition(t.position() + move);
}

void CamController::touchGestures() {
  engine::World& w = world();
  const FieldBattleState& state = FieldBattleState::of(w);
  const engine::Input& in = input();
  if (in.touchCount() == 0) {
    gestureLive_ = false;
    gestureOverInterface_ = false;
    return;
  }
  // A finger that lands on a button, the minimap or a panel keeps the whole gesture for the interface.
  if (!gestureLive_) {
    gestureLive_ = true;
    gestureOverInterface_ = false;
    for (const engine::Touch& touch : in.touches())
      if (!engine::raycastInterface(w, touch.position).empty()) gestureOverInterface_ = true;
  }
  if (gestureOverInterface_ || !state.camEnabled || time().timeScale() <= 0.0f) return;

  engine::Transform& t = transform();
  glm::vec3 pos = t.position();
  if (in.touchCount() == 1) {
    const engine::Touch& touch = in.getTouch(0);
    if (touch.phase == engine::TouchPhase::Moved) {
      // The ground follows the finger: dragging right shows more of the left, dragging up the near side.
      glm::vec3 right = t.right();
      glm::vec3 ahead = t.forward();
      right.y = 0.0f;
      ahead.y = 0.0f;
      if (glm::length(right) > 1e-4f) right = glm::normalize(right);
      if (glm::length(ahead) > 1e-4f) ahead = glm::normalize(ahead);
      const float scale = panPerPixel * std::max(pos.y, 1.0f) / 40.0f;
      pos -= (right * touch.deltaPosition.x + ahead * touch.deltaPosition.y) * scale;
      dragStartPos = touch.position;
    }
  } else {
    const engine::Touch& a = in.getTouch(0);
    const engine::Touch& b = in.getTouch(1);
    const float now = glm::distance(a.position, b.position);
    const float before = glm::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    // Fingers apart: closer to the field.
    pos += t.forward() * ((now - before) * pinchPerPixel);
  }
  t.setPosition(pos);
  clampToBounds();
}

void CamController::clampToBounds() {
  engine::Transform& t = transform();
  t.setPosition(glm::clamp(t.position(), glm::min(boundsMin, boundsMax), glm::max(boundsMin, boundsMax)));
}

void CamController::rotateCamera(float mouseX, float mouseY) {
  const FieldBattleState& state = FieldBattleState::of(world());
  const float touchFactor = touchLayoutPresent(world()) ? 0.2f : 1.0f;
  rotationY += state.mouseSensitivity * mouseX * time().deltaTime() * touchFactor;
  rotationX += state.mouseSensitivity * mouseY * time().deltaTime() * touchFactor;
  const float limit = std::abs(state.clampAngle);
  rotationX = std::clamp(rotationX, -limit, limit);
  transform().setLocalEulerAngles({rotationX, rotationY, 0.0f});
}

}  // namespace game
