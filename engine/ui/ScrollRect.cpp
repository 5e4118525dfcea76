/*
 * Keeps one scroll position as fractions and derives everything else from it. Drags and wheel
 * steps arrive as pixels and are converted by moveByPixels, while scroll bars report fractions
 * directly; both routes end in setNormalizedPosition, which clamps and updates the bars. The
 * content itself moves only in refreshLayout, which turns the stored fractions into an anchored
 * position.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {

const RectTransform* viewOf(const ScrollRect& s) {
  if (const RectTransform* v = s.viewport.get()) return v;
  return s.gameObject().getComponent<RectTransform>();
}

// Falls back to 1 for a missing object, no space or a zero scale, because refreshLayout divides by
// the result.
float pixelsPerUnit(const GameObject* object) {
  if (!object) return 1.0f;
  auto space = spaceOf(*object);
  return space && space->scale.y != 0.0f ? space->scale.y : 1.0f;
}

}  // namespace

// Content smaller than the view gives 0 on that axis, never a negative range.
glm::vec2 ScrollRect::rangePixels() const {
  const RectTransform* c = content.get();
  const RectTransform* v = viewOf(*this);
  if (!c || !v) return glm::vec2(0.0f);
  return glm::max(c->screenRect().size() - v->screenRect().size(), glm::vec2(0.0f));
}

void ScrollRect::setNormalizedPosition(glm::vec2 position) {
  position_ = glm::clamp(position, glm::vec2(0.0f), glm::vec2(1.0f));
  syncScrollbars();
}

void ScrollRect::linkScrollbars() {
  Handle<ScrollRect> self(this);
  // Comparing with the last linked handle adds the listener once per assignment instead of at
  // every layout.
  if (verticalScrollbar != linkedVertical_) {
    linkedVertical_ = verticalScrollbar;
    if (Scrollbar* bar = verticalScrollbar.get())
      bar->onValueChanged.addListener([self, bar = Handle<Scrollbar>(bar)](float v) {
        // The listener stays on a bar that has since been replaced, so it acts only while this
        // view is alive and still uses that bar.
        if (ScrollRect* s = self.get(); s && s->verticalScrollbar == bar) s->setVerticalNormalizedPosition(v);
      });
  }
  if (horizontalScrollbar != linkedHorizontal_) {
    linkedHorizontal_ = horizontalScrollbar;
    if (Scrollbar* bar = horizontalScrollbar.get())
      bar->onValueChanged.addListener([self, bar = Handle<Scrollbar>(bar)](float v) {
        if (ScrollRect* s = self.get(); s && s->horizontalScrollbar == bar)
          s->setNormalizedPosition({v, s->normalizedPosition().y});
      });
  }
}

void ScrollRect::syncScrollbars() {
  const RectTransform* c = content.get();
  const RectTransform* v = viewOf(*this);
  if (!c || !v) return;
  const glm::vec2 contentSize = c->screenRect().size();
  const glm::vec2 viewSize = v->screenRect().size();
  auto visible = [](float view, float whole) { return whole > 0.0f ? std::clamp(view / whole, 0.0f, 1.0f) : 1.0f; };
  if (Scrollbar* bar = verticalScrollbar.get()) {
    bar->setSize(visible(viewSize.y, contentSize.y));
    // Setting the value silently stops the bar from calling back into setNormalizedPosition, which
    // would lead here again.
    bar->setValueWithoutNotify(position_.y);
  }
  if (Scrollbar* bar = horizontalScrollbar.get()) {
    bar->setSize(visible(viewSize.x, contentSize.x));
    bar->setValueWithoutNotify(position_.x);
  }
}

void ScrollRect::refreshLayout() {
  linkScrollbars();
  RectTransform* c = content.get();
  const RectTransform* v = viewOf(*this);
  if (!c || !v) return;
  // The content's own size may follow its text; settle it before measuring.
  for (const auto& comp : c->gameObject().components())
    if (auto* layout = dynamic_cast<UiLayoutElement*>(comp.get()); layout && comp->enabled()) layout->refreshLayout();

  const Rect view = v->screenRect();
  const Rect now = c->screenRect();
  const glm::vec2 range = glm::max(now.size() - view.size(), glm::vec2(0.0f));
  glm::vec2 delta(0.0f);
  if (horizontal) delta.x = (view.x - position_.x * range.x) - now.x;
  // With a view 100 pixels high and content of 300, the range is 200: position 1 aligns the top
  // edges, and position 0 puts the content's top 200 above the view's, so the bottom edges meet.
  if (vertical) delta.y = (view.max().y + (1.0f - position_.y) * range.y) - now.max().y;
  const Transform* parent = c->transform().parent();
  // The delta is in screen pixels but anchoredPosition is in the parent's units, hence the
  // division by the parent's scale.
  c->anchoredPosition += delta / pixelsPerUnit(parent ? &parent->gameObject() : nullptr);
  syncScrollbars();
}

void ScrollRect::moveByPixels(glm::vec2 contentDelta) {
  const glm::vec2 range = rangePixels();
  glm::vec2 p = position_;
  // Moving the content right or up lowers the fraction: 50 pixels up with a range of 200 takes
  // 0.25 off p.y. An axis without range is skipped, which also avoids dividing by zero.
  if (horizontal && range.x > 0.0f) p.x -= contentDelta.x / range.x;
  if (vertical && range.y > 0.0f) p.y -= contentDelta.y / range.y;
  setNormalizedPosition(p);
}

// Nothing to remember here, since onDrag works from the movement in each event and not from a grab
// point.
void ScrollRect::onBeginDrag(const PointerEvent&) {}

void ScrollRect::onDrag(const PointerEvent& event) {
  if (isActiveAndEnabled()) moveByPixels(event.delta);
}

void ScrollRect::onScroll(const PointerEvent& event) {
  if (!isActiveAndEnabled()) return;
  const float step = scrollSensitivity * pixelsPerUnit(&gameObject());
  // Wheel away from the user shows what lies above: the content moves down.
  moveByPixels({event.scrollDelta.x * step, -event.scrollDelta.y * step});
}

}  // namespace engine
