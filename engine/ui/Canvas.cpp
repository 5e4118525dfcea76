/*
 * Works out how many screen pixels one canvas unit covers and derives the canvas's size from that.
 * scale() and size() ask the world's input for the screen size on each call, so nothing here needs
 * refreshing when it changes. Outside a world the screen counts as 0 × 0.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::computeScale(CanvasScaleMode mode, glm::vec2 referenceResolution, float matchWidthOrHeight,
                           float scaleFactor, glm::vec2 screenSize) {
  if (mode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  // Falling back to 1 keeps the ratios and logarithms below defined and gives size() a divisor
  // other than zero.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f)
    return 1.0f;
  if (mode == CanvasScaleMode::Expand)
    return std::min(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y);
  // Blending in log space keeps a screen twice as wide and half as high at scale 1 when matching halfway.
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // With a reference of 800 × 600 and a screen of 1600 × 600 the logs are 1 and 0, so t = 0.5
  // gives 2^0.5, about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float Canvas::scale() const {
  const glm::vec2 screen = inWorld() ? world().input().screenSize() : glm::vec2(0.0f);
  return computeScale(scaleMode, referenceResolution, matchWidthOrHeight, scaleFactor, screen);
}

glm::vec2 Canvas::size() const {
  const glm::vec2 screen = inWorld() ? world().input().screenSize() : glm::vec2(0.0f);
  return screen / scale();
}

Canvas* Canvas::parentCanvas() const {
  // Starts at the parent, so a canvas never finds itself.
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject().getComponent<Canvas>()) return c;
  return nullptr;
}

void Canvas::awake() {
  if (inWorld()) UiSystem::of(world());
}

}  // namespace engine
