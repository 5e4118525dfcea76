#pragma once
// A scroll bar: a handle of `size` (0..1 of the track) at `value` (0..1) along the track, dragged by the
// pointer. Value 0 is the start of the direction (BottomToTop: 0 at the bottom, 1 at the top).
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class TypeRegistry;

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar final : public Selectable, public BeginDragHandler, public DragHandler {
 public:
  /// The handle, a child of the track (the handle's parent rectangle is the track).
  Handle<RectTransform> handleRect;
  ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
  /// 0 for a continuous value, otherwise the number of positions it snaps to.
  int numberOfSteps = 0;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void setValue(float value);
  void setValueWithoutNotify(float value);
  float size() const { return size_; }
  void setSize(float size);

  void awake() override;
  void refreshLayout() override;
  void onPointerDown(const PointerEvent& event) override;
  void onBeginDrag(const PointerEvent& event) override;
  void onDrag(const PointerEvent& event) override;

 private:
  friend void registerUiTypes(TypeRegistry& registry);
  void set(float value, bool notify);
  /// Position of a screen point along the track, 0..1 in the bar's direction.
  float along(glm::vec2 screenPoint) const;

  float value_ = 0.0f;
  float size_ = 0.2f;
  // Offset between the grab point and the handle's value position, set when a drag starts.
  float grabOffset_ = 0.0f;
};

}  // namespace engine
