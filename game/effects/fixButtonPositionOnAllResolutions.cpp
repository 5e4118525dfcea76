/*
 * Reads the button's local x and the screen's aspect ratio once in start(), then shifts x by the
 * amount fixFor() returns.
 */
#include "game/effects/fixButtonPositionOnAllResolutions.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace game {

void fixButtonPositionOnAllResolutions::start() {
  glm::vec3 p = transform().localPosition();
  initialPosition = p.x;
  const glm::vec2 screen = input().screenSize();
  const float aspect = screen.y > 0.0f ? screen.x / screen.y : 0.0f;
  positionFix = fixFor(aspect, initialPosition);
  p.x = initialPosition + positionFix;
  transform().setLocalPosition(p);
}

float fixButtonPositionOnAllResolutions::fixFor(float a, float initialX) {
  const float s = initialX >= 0.0f ? 1.0f : -1.0f;
  // Ratios outside the bands keep factor 0 and get no nudge. At 16:9, x = 5 moves out by about
  // 0.37; at 4:3 it moves in by about 1.75.
  float k = 0.0f;
  if (a > 1.67f && a <= 1.78f) k = 3.4f;
  else if (a >= 1.5f && a <= 1.6f) k = 3.0f;
  else if (a >= 1.3f && a < 1.5f) k = 5.2f;
  return s * (a - 1.67f) * k;
}

}  // namespace game
