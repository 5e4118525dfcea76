/*
 * Maps between a value of 0..1 and the place of a handle that fills size_ of the track. Pointer
 * handlers convert a screen point with along, work out the value that puts the handle's middle
 * there and pass it to setValue; refreshLayout later turns value and size into the handle's
 * anchors. Reversed directions are flipped only in along and refreshLayout, so the rest of the
 * arithmetic ignores direction.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

int axisOf(ScrollbarDirection d) {
  return d == ScrollbarDirection::LeftToRight || d == ScrollbarDirection::RightToLeft ? 0 : 1;
}
bool reversed(ScrollbarDirection d) {
  return d == ScrollbarDirection::RightToLeft || d == ScrollbarDirection::TopToBottom;
}

}  // namespace

void Scrollbar::awake() {
  Selectable::awake();
  onValueChanged.name = "onValueChanged of scroll bar \"" + gameObject().name() + "\"";
}

void Scrollbar::set(float value, bool notify) {
  // A NaN or infinite value becomes 0.
  float v = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
  // With 5 steps the stops are 0, 0.25, 0.5, 0.75 and 1, so 0.6 becomes round(2.4) / 4 = 0.5. A
  // count of 1 counts as continuous, which avoids dividing by zero.
  if (numberOfSteps > 1) v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
  if (v == value_) return;
  // Stored before the event runs, so listeners that read value() see the new one.
  value_ = v;
  if (notify) onValueChanged.invoke(v);
}

void Scrollbar::setValue(float value) {
  set(value, true);
}
void Scrollbar::setValueWithoutNotify(float value) { set(value, false); }
void Scrollbar::setSize(float size) { size_ = std::isfinite(size) ? std::clamp(size, 0.0f, 1.0f) : 1.0f; }

void Scrollbar::refreshLayout() {
  RectTransform* handle = handleRect.get();
  if (!handle) return;
  const int axis = axisOf(direction);
  // The handle travels only the part of the track it does not cover: value 0.5 with size 0.2 spans
  // 0.4 to 0.6.
  float lo = value_ * (1.0f - size_);
  float hi = lo + size_;
  if (reversed(direction)) {
    const float flipped = 1.0f - hi;
    hi = 1.0f - lo;
    lo = flipped;
  }
  handle->anchorMin = glm::vec2(0.0f);
  handle->anchorMax = glm::vec2(1.0f);
  handle->anchorMin[axis] = lo;
  handle->anchorMax[axis] = hi;
}

float Scrollbar::along(glm::vec2 screenPoint) const {
  const RectTransform* track = nullptr;
  if (RectTransform* handle = handleRect.get(); handle && handle->transform().parent())
    track = handle->transform().parent()->gameObject().getComponent<RectTransform>();
  if (!track) track = gameObject().getComponent<RectTransform>();
  if (!track) return 0.0f;
  const float t = normalizedPointIn(track->screenRect(), screenPoint)[axisOf(direction)];
  return reversed(direction) ? 1.0f - t : t;
}

void Scrollbar::onPointerDown(const PointerEvent& event) {
  Selectable::onPointerDown(event);
  if (!acceptsPointer()) return;
  const float t = along(event.position);
  // Inverts the handle formula: a press at 0.5 with size 0.2 gives (0.5 - 0.1) / 0.8 = 0.5. A
  // full-size handle has no travel and would divide by zero.
  const float lo = value_ * (1.0f - size_);
  // A press on the track beside the handle brings the handle's middle to the pointer.
  if ((t < lo || t > lo + size_) && size_ < 1.0f) setValue((t - size_ * 0.5f) / (1.0f - size_));
}

void Scrollbar::onBeginDrag(const PointerEvent& event) {
  // Remembers how far from the handle's middle the press was, so the handle does not jump to
  // centre itself on the pointer.
  grabOffset_ = along(event.pressPosition) - (value_ * (1.0f - size_) + size_ * 0.5f);
}

void Scrollbar::onDrag(const PointerEvent& event) {
  if (!acceptsPointer() || size_ >= 1.0f) return;
  const float centre = along(event.position) - grabOffset_;
  setValue((centre - size_ * 0.5f) / (1.0f - size_));
}

}  // namespace engine
