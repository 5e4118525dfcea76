/*
 * Frames the field at the start and after a change of screen size, then moves the camera by keys
 * or by touch, chosen anew on each update. Framing searches for a distance and a sideways shift by
 * moving the real camera and projecting the box's corners. It also widens the touch bounds, so the
 * clamp that ends a gesture accepts the framed position. rotationX and rotationY hold the angles
 * that framing and rotateCamera() write back.
 */
#include "game/field_battle/CamController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/field_battle/FieldBattleState.h"

namespace game {

bool touchLayoutPresent(engine::World& world) { return world.find("Mobile") != nullptr; }

void CamController::awake() {
  const glm::vec3 euler = transform().localEulerAngles();
  rotationY = euler.y;
  rotationX = euler.x;
}

void CamController::start() { frameField(); }

bool CamController::frameField() {
  engine::Camera* camera = gameObject().getComponent<engine::Camera>();
  // Only x and z must have a size, so a flat box with equal heights can still be framed.
  if (!camera || camera->orthographic || !(frameMax.x > frameMin.x && frameMax.z > frameMin.z)) return false;
  const glm::vec2 screen = camera->screenSize();
  if (screen.x <= 0.0f || screen.y <= 0.0f) return false;
  // Recorded before the insets are checked, so insets that leave no room are not retried on every
  // update, only after the next change of size. While it is zero, update() never frames again.
  framedFor_ = screen;
  engine::Transform& t = transform();
  if (portraitPitch > 0.0f && screen.y > screen.x) {
    rotationX = portraitPitch;
    t.setLocalEulerAngles({rotationX, rotationY, 0.0f});
  }
  std::array<glm::vec3, 8> corners;
  // The three low bits of i choose the maximum or minimum on x, y and z: i = 5 gives maximum x,
  // minimum y and maximum z.
  for (int i = 0; i < 8; ++i)
    corners[i] = {(i & 1) ? frameMax.x : frameMin.x, (i & 2) ? frameMax.y : frameMin.y, (i & 4) ? frameMax.z : frameMin.z};
  const glm::vec2 lo(frameInsets.x * screen.x, frameInsets.y * screen.y);
  const glm::vec2 hi((1.0f - frameInsets.z) * screen.x, (1.0f - frameInsets.w) * screen.y);
  if (!(hi.x > lo.x && hi.y > lo.y)) return false;
  const glm::vec3 centre = (frameMin + frameMax) * 0.5f;
  // Taken after the portrait pitch is applied. The search below changes only the position, so
  // these axes stay valid throughout.
  const glm::vec3 forward = t.forward(), right = t.right(), up = t.up();
  // The box's extent on the screen, with the camera `distance` back from the centre and shifted by `offset`.
  auto extent = [&](float distance, glm::vec3 offset, glm::vec2& low, glm::vec2& high) {
    t.setPosition(centre - forward * distance + offset);
    low = glm::vec2(INFINITY);
    high = glm::vec2(-INFINITY);
    for (const glm::vec3& c : corners) {
      const glm::vec3 p = camera->worldToScreenPoint(c);
      // A corner at or behind the camera has no usable screen position, so the distance counts as
      // too near and the search moves back.
      if (p.z <= 0.0f) return false;
      low = glm::min(low, glm::vec2(p));
      high = glm::max(high, glm::vec2(p));
    }
    return true;
  };
  glm::vec3 offset(0.0f);
  float distance = 0.0f;
  // Shifting the camera changes the perspective and with it the distance that fits, so both are
  // refined together over four passes.
  for (int pass = 0; pass < 4; ++pass) {
    // The nearest distance at which the box fits the free part, then the shift that centres it there.
    float nearD = 1.0f, farD = 2000.0f;
    // Halves the range from 1 to 2000, keeping farD as the nearest distance known to fit. If none
    // fits, it stays at 2000.
    for (int i = 0; i < 40; ++i) {
      const float mid = 0.5f * (nearD + farD);
      glm::vec2 low, high;
      const bool fits = extent(mid, offset, low, high) && high.x - low.x <= hi.x - lo.x && high.y - low.y <= hi.y - lo.y;
      (fits ? farD : nearD) = mid;
    }
    distance = farD;
    glm::vec2 low, high;
    extent(distance, offset, low, high);
    const glm::vec2 miss = (low + high) * 0.5f - (lo + hi) * 0.5f;
    // World units covered by one pixel at the centre's distance. With a 60 degree field of view,
    // distance 100 and a height of 1080 pixels, that is about 0.107.
    const float unitsPerPixel = 2.0f * distance * std::tan(glm::radians(camera->fieldOfView) * 0.5f) / screen.y;
    // The camera moves towards the side where the box lies, which brings the box back to the
    // middle of the free part.
    offset += (right * miss.x + up * miss.y) * unitsPerPixel;
  }
  t.setPosition(centre - forward * distance + offset);
  // Touch gestures may come back to the framed view.
  boundsMin = glm::min(boundsMin, t.position());
  // Without this, the first touch would clamp a camera framed at height 90 down to the default
  // limit of 70.
  boundsMax = glm::max(boundsMax, t.position());
  return true;
}

void CamController::update() {
  if (framedFor_ != glm::vec2(0.0f)) {
    if (const engine::Camera* camera = gameObject().getComponent<engine::Camera>(); camera && camera->screenSize() != framedFor_)
      frameField();
  }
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
  // Movement by keys and wheel is not clamped to the bounds.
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
    // Decided once, when the first touch is seen, and kept until all fingers are lifted. A finger
    // added later is not tested against the interface.
    gestureLive_ = true;
    gestureOverInterface_ = false;
    for (const engine::Touch& touch : in.touches())
      if (!engine::raycastInterface(w, touch.position).empty()) gestureOverInterface_ = true;
  }
  // Comes after the tracking above, so a gesture begun during a pause is still recorded with where
  // it started.
  if (gestureOverInterface_ || !state.camEnabled || time().timeScale() <= 0.0f) return;

  engine::Transform& t = transform();
  glm::vec3 pos = t.position();
  if (in.touchCount() == 1) {
    const engine::Touch& touch = in.getTouch(0);
    if (touch.phase == engine::TouchPhase::Moved) {
      // The ground follows the finger: dragging right shows more of the left, dragging up the near side.
      glm::vec3 right = t.right();
      glm::vec3 ahead = t.forward();
      // Dropping y and normalising keeps the pan level and its speed independent of the camera's
      // pitch.
      right.y = 0.0f;
      ahead.y = 0.0f;
      if (glm::length(right) > 1e-4f) right = glm::normalize(right);
      if (glm::length(ahead) > 1e-4f) ahead = glm::normalize(ahead);
      // The pan grows with height: by default a 100 pixel drag moves 8 units at height 40 and 4 at
      // height 20. The floor of 1 keeps it from stopping or reversing near the ground.
      const float scale = panPerPixel * std::max(pos.y, 1.0f) / 40.0f;
      pos -= (right * touch.deltaPosition.x + ahead * touch.deltaPosition.y) * scale;
      dragStartPos = touch.position;
    }
  } else {
    const engine::Touch& a = in.getTouch(0);
    const engine::Touch& b = in.getTouch(1);
    const float now = glm::distance(a.position, b.position);
    // The previous finger distance is rebuilt from this frame's deltas, so none is stored. Going
    // from 250 to 300 pixels moves the camera 6 units forward by default.
    const float before = glm::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    // Fingers apart: closer to the field.
    pos += t.forward() * ((now - before) * pinchPerPixel);
  }
  t.setPosition(pos);
  clampToBounds();
}

void CamController::clampToBounds() {
  engine::Transform& t = transform();
  // Sorting the two corners first keeps the clamp valid when level data gives them the wrong way
  // round.
  t.setPosition(glm::clamp(t.position(), glm::min(boundsMin, boundsMax), glm::max(boundsMin, boundsMax)));
}

void CamController::rotateCamera(float mouseX, float mouseY) {
  const FieldBattleState& state = FieldBattleState::of(world());
  const float touchFactor = touchLayoutPresent(world()) ? 0.2f : 1.0f;
  rotationY += state.mouseSensitivity * mouseX * time().deltaTime() * touchFactor;
  rotationX += state.mouseSensitivity * mouseY * time().deltaTime() * touchFactor;
  // std::clamp needs its lower limit not above the upper one, so a negative clampAngle is made
  // positive.
  const float limit = std::abs(state.clampAngle);
  rotationX = std::clamp(rotationX, -limit, limit);
  transform().setLocalEulerAngles({rotationX, rotationY, 0.0f});
}

}  // namespace game
