/*
 * Turns a pointer position into two axis values. Press and drag both go through follow(), which
 * scales the position to the rectangle, limits it, applies the dead zone, moves the knob and
 * stores what applyRule() returns. Release zeroes both values and centres the knob.
 */
#include "game/menus/SensitiveJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"

namespace game {

float SensitiveJoystick::evaluate(const std::vector<glm::vec2>& curve, float x) {
  if (curve.empty()) return x;
  if (x <= curve.front().x) return curve.front().y;
  for (std::size_t i = 1; i < curve.size(); ++i) {
    const glm::vec2 a = curve[i - 1];
    const glm::vec2 b = curve[i];
    if (x <= b.x) return b.x == a.x ? b.y : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
  }
  return curve.back().y;
}

glm::vec2 SensitiveJoystick::applyRule(glm::vec2 drag, const std::vector<glm::vec2>& curve, int camera) {
  auto shape = [&](float v) {
    // The curve sees magnitudes only, so both directions respond alike. Sign 0 keeps an idle axis
    // at 0 even if the curve starts above it.
    const float sign = v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
    return sign * evaluate(curve, std::abs(v));
  };
  glm::vec2 out{shape(drag.x), shape(drag.y)};
  if (camera != 1) out = -out;
  return out;
}

void SensitiveJoystick::onPointerDown(const engine::PointerEvent& event) { follow(event.position); }

void SensitiveJoystick::onDrag(const engine::PointerEvent& event) { follow(event.position); }

void SensitiveJoystick::onPointerUp(const engine::PointerEvent&) {
  horizontal = 0.0f;
  vertical = 0.0f;
  if (handle) handle->anchoredPosition = {0.0f, 0.0f};
}

void SensitiveJoystick::follow(glm::vec2 screenPoint) {
  auto* rect = gameObject().getComponent<engine::RectTransform>();
  if (!rect) return;
  const engine::Rect area = rect->screenRect();
  const glm::vec2 radius = area.size() * 0.5f;
  if (radius.x <= 0.0f || radius.y <= 0.0f) return;
  // Each axis is divided by its own half size. In a 200 x 100 area, 50 right and 50 up gives (0.5,
  // 1), length 1.118, cut to about (0.447, 0.894).
  glm::vec2 drag = (screenPoint - area.center()) / radius;
  const float length = glm::length(drag);
  if (length > 1.0f) drag /= length;
  if (length < deadZone) drag = {0.0f, 0.0f};
  if (handle) {
    const engine::Canvas* canvas = rect->canvas();
    const float scale = canvas ? canvas->scale() : 1.0f;
    // Dividing by the canvas scale turns pixels into canvas units. The knob follows the unshaped
    // drag, so the camera reversal does not move it.
    handle->anchoredPosition = drag * radius / scale * handleRange;
  }
  const glm::vec2 shaped = applyRule(drag, responseCurve, prefs().getInt("camera"));
  horizontal = shaped.x;
  vertical = shaped.y;
}

}  // namespace game
