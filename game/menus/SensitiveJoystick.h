#pragma once
// The sensitive on-screen joystick: a knob dragged inside its interface rectangle gives a horizontal and a
// vertical value in -1..1, shaped by a response curve and reversed while the camera is turned an odd number
// of times (the saved "camera" flag is not 1).
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace game {

class SensitiveJoystick final : public engine::Behaviour,
                                public engine::PointerDownHandler,
                                public engine::DragHandler,
                                public engine::PointerUpHandler {
 public:
  // Level data.
  /// The knob; moved inside the joystick's rectangle while dragged.
  engine::Handle<engine::RectTransform> handle;
  /// How far the knob travels, as a fraction of the rectangle's half size.
  float handleRange = 1.0f;
  /// Drags shorter than this fraction of the half size read as no input.
  float deadZone = 0.0f;
  /// The response curve: points (input, output) joined by straight lines, sorted by input.
  std::vector<glm::vec2> responseCurve{{0.0f, 0.0f}, {1.0f, 1.0f}};

  /// The values after the curve and the camera rule.
  float horizontal = 0.0f;
  float vertical = 0.0f;

  void onPointerDown(const engine::PointerEvent& event) override;
  void onDrag(const engine::PointerEvent& event) override;
  void onPointerUp(const engine::PointerEvent& event) override;

  /// The curve at `x` (clamped to its ends); x itself with fewer than one point.
  static float evaluate(const std::vector<glm::vec2>& curve, float x);
  /// The joystick rule for drag values h, v: sign × curve(|value|), both negated when `camera` is not 1.
  static glm::vec2 applyRule(glm::vec2 drag, const std::vector<glm::vec2>& curve, int camera);

 private:
  void follow(glm::vec2 screenPoint);
};

}  // namespace game
