#pragma once
// A value between minValue and maxValue set by pressing or dragging along the widget. The slider sizes
// its fill (fillRect's anchors follow the value) and moves its handle (handleRect's anchors) itself; a drag
// maps the pointer into the handle's parent rectangle (or, without a handle, the fill's parent, or itself).
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class TypeRegistry;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable, public BeginDragHandler, public DragHandler {
 public:
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  /// The value is rounded to whole numbers.
  bool wholeNumbers = false;
  /// Runs with the new value whenever it changes (not from setValueWithoutNotify).
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  /// Clamped to [minValue, maxValue] (and rounded when wholeNumbers); onValueChanged when it changed.
  void setValue(float value);
  void setValueWithoutNotify(float value);
  /// The value as 0..1 of the range.
  float normalizedValue() const;
  void setNormalizedValue(float t);

  void awake() override;
  void refreshLayout() override;
  void onPointerDown(const PointerEvent& event) override;
  void onBeginDrag(const PointerEvent& event) override;
  void onDrag(const PointerEvent& event) override;

 private:
  friend void registerUiTypes(TypeRegistry& registry);
  float clampValue(float value) const;
  void set(float value, bool notify);
  void followPointer(glm::vec2 screenPoint);

  float value_ = 0.0f;
};

}  // namespace engine
