/*
 * Turns pointer positions into a value and the value back into anchors for the fill and handle. A
 * press or drag runs through followPointer and setNormalizedValue to set, which limits the value,
 * drops unchanged ones and notifies listeners; refreshLayout then places the parts from
 * normalizedValue.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

int axisOf(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1; }
bool reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }

}  // namespace

void Slider::awake() {
  Selectable::awake();
  onValueChanged.name = "onValueChanged of slider \"" + gameObject().name() + "\"";
  // The bounds may exclude the stored value, for example 0 with a minimum of 5, so it is brought
  // into range here without notifying.
  value_ = clampValue(value_);
}

float Slider::clampValue(float value) const {
  // Ordering the bounds allows minValue above maxValue, which std::clamp does not accept.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  float v = std::isfinite(value) ? std::clamp(value, lo, hi) : lo;
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::set(float value, bool notify) {
  const float v = clampValue(value);
  if (v == value_) return;
  value_ = v;
  if (notify) onValueChanged.invoke(v);
}

void Slider::setValue(float value) { set(value, true); }
void Slider::setValueWithoutNotify(float value) { set(value, false); }

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  // Also works for a swapped range: from 10 down to 0, the value 7.5 gives -2.5 / -10 = 0.25.
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
  setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::refreshLayout() {
  const int axis = axisOf(direction);
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin = glm::vec2(0.0f);
    fill->anchorMax = glm::vec2(1.0f);
    // At t = 0.25 a reversed fill spans 0.75 to 1, while a normal one spans 0 to 0.25.
    if (reversed(direction)) fill->anchorMin[axis] = 1.0f - t;
    else fill->anchorMax[axis] = t;
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->anchorMin = glm::vec2(0.0f);
    handle->anchorMax = glm::vec2(1.0f);
    // Both anchors meet on this axis, so the handle keeps its own sizeDelta as its length there.
    handle->anchorMin[axis] = handle->anchorMax[axis] = reversed(direction) ? 1.0f - t : t;
  }
}

void Slider::followPointer(glm::vec2 screenPoint) {
  // The handle (or fill) moves inside its parent's rectangle, which is where the value range lies.
  const RectTransform* area = nullptr;
  if (RectTransform* handle = handleRect.get(); handle && handle->transform().parent())
    area = handle->transform().parent()->gameObject().getComponent<RectTransform>();
  if (!area)
    if (RectTransform* fill = fillRect.get(); fill && fill->transform().parent())
      area = fill->transform().parent()->gameObject().getComponent<RectTransform>();
  if (!area) area = gameObject().getComponent<RectTransform>();
  if (!area) return;
  float t = normalizedPointIn(area->screenRect(), screenPoint)[axisOf(direction)];
  if (reversed(direction)) t = 1.0f - t;
  // A pointer beyond the area gives t outside 0..1, and setNormalizedValue clamps it to the nearer
  // end.
  setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEvent& event) {
  // The base handler records the press that the Pressed tint depends on.
  Selectable::onPointerDown(event);
  if (acceptsPointer()) followPointer(event.position);
}

// No grab offset is kept: onDrag uses the pointer's absolute position, so the value follows the
// pointer itself.
void Slider::onBeginDrag(const PointerEvent&) {}

void Slider::onDrag(const PointerEvent& event) {
  if (acceptsPointer()) followPointer(event.position);
}

}  // namespace engine
