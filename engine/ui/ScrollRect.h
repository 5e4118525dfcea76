#pragma once
// A scrolling view: `content` moves inside `viewport` (this element when left empty) by dragging, by the
// mouse wheel, or through the linked scroll bars, which it keeps in step (value = position, size = the
// visible fraction). Put a RectMask on the viewport to hide what lies outside. No elastic overshoot.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiLayoutElement.h"

namespace engine {

class ScrollRect final : public Component,
                         public UiLayoutElement,
                         public BeginDragHandler,
                         public DragHandler,
                         public ScrollHandler {
 public:
  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  Handle<Scrollbar> horizontalScrollbar;
  Handle<Scrollbar> verticalScrollbar;
  /// Canvas units moved per wheel step.
  float scrollSensitivity = 20.0f;

  /// 0..1 each way: x 0 shows the left edge of the content, y 1 shows its top.
  glm::vec2 normalizedPosition() const { return position_; }
  void setNormalizedPosition(glm::vec2 position);
  float verticalNormalizedPosition() const { return position_.y; }
  void setVerticalNormalizedPosition(float y) { setNormalizedPosition({position_.x, y}); }

  void refreshLayout() override;
  void onBeginDrag(const PointerEvent& event) override;
  void onDrag(const PointerEvent& event) override;
  void onScroll(const PointerEvent& event) override;

 private:
  /// How far the content can move beyond the viewport, screen pixels.
  glm::vec2 rangePixels() const;
  void moveByPixels(glm::vec2 contentDelta);
  void syncScrollbars();
  /// Listens to scroll bars assigned since the last layout.
  void linkScrollbars();

  glm::vec2 position_{0.0f, 1.0f};
  Handle<Scrollbar> linkedHorizontal_;
  Handle<Scrollbar> linkedVertical_;
};

}  // namespace engine
