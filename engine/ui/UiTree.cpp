/*
 * Flattens the canvas hierarchies of a world into one list of drawable elements, parents ahead of
 * their children. buildUiTree starts at each enabled canvas that has no parent canvas, and visit
 * descends from there, handing its Inherited state down by value so that a group or mask affects
 * its own subtree and not its siblings. spaceOf works the other way, climbing from one object to
 * its root canvas; both place objects with childSpace.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiLayoutElement.h"

namespace engine {

UiSpace canvasSpace(const Canvas& canvas) {
  UiSpace space;
  space.local = Rect(0.0f, 0.0f, canvas.size().x, canvas.size().y);
  space.scale = glm::vec2(canvas.scale());
  return space;
}

UiSpace childSpace(const UiSpace& parent, const GameObject& child) {
  const auto* rt = child.getComponent<RectTransform>();
  if (!rt || !rt->enabled()) return parent;
  // With a parent 200 wide starting at 0, both anchors and the pivot at 0.5, sizeDelta 100 and
  // anchoredPosition 10, the pivot lands at 110 and the rectangle spans 60 to 160.
  const Rect& p = parent.local;
  const glm::vec2 anchorLo = p.min() + rt->anchorMin * p.size();
  const glm::vec2 anchorHi = p.min() + rt->anchorMax * p.size();
  const glm::vec2 size = (anchorHi - anchorLo) + rt->sizeDelta;
  const glm::vec2 pivotPos = anchorLo + (anchorHi - anchorLo) * rt->pivot + rt->anchoredPosition;
  UiSpace space;
  space.local = Rect::fromMinMax(pivotPos - size * rt->pivot, pivotPos + size * (glm::vec2(1.0f) - rt->pivot));
  // With parent scale 2, parent offset 0, pivot at 110 and local scale 0.5, the scale becomes 1
  // and the offset 110, so the pivot still maps to pixel 220.
  const glm::vec3 s = child.transform().localScale();
  space.scale = parent.scale * glm::vec2(s.x, s.y);
  // The pivot stays where the parent's space puts it; the element scales about it.
  space.offset = parent.offset + parent.scale * pivotPos - space.scale * pivotPos;
  return space;
}

std::optional<UiSpace> spaceOf(const GameObject& object) {
  // A nested canvas does not end the climb; it is placed like any other child.
  if (const auto* canvas = object.getComponent<Canvas>(); canvas && !canvas->parentCanvas())
    return canvasSpace(*canvas);
  const Transform* parent = object.transform().parent();
  if (!parent) return std::nullopt;
  auto above = spaceOf(parent->gameObject());
  if (!above) return std::nullopt;
  return childSpace(*above, object);
}

namespace {

struct Inherited {
  UiSpace space;
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  std::optional<Rect> clip;
};

void visit(GameObject& object, Inherited state, Canvas& canvas, bool isRoot, UiTree& out) {
  if (!object.activeInHierarchy()) return;
  if (!isRoot) state.space = childSpace(state.space, object);

  for (const auto& c : object.components()) {
    auto* group = dynamic_cast<CanvasGroup*>(c.get());
    if (!group || !group->enabled()) continue;
    // Nested groups of 0.5 and 0.5 give 0.25; with ignoreParentGroups on the inner one, 0.5.
    state.alpha = group->ignoreParentGroups ? group->alpha : state.alpha * group->alpha;
    state.blocksRaycasts = group->ignoreParentGroups ? group->blocksRaycasts : state.blocksRaycasts && group->blocksRaycasts;
  }
  // Widgets first: they move their parts and tint their graphics before those are read.
  for (const auto& c : object.components()) {
    if (auto* layout = dynamic_cast<UiLayoutElement*>(c.get()); layout && c->enabled()) layout->refreshLayout();
    auto* selectable = dynamic_cast<Selectable*>(c.get());
    if (!selectable) continue;
    // A disabled widget resets the tint to white, or its graphic would keep the last state's
    // colour.
    if (Graphic* target = selectable->targetGraphic.get())
      target->setTint(selectable->enabled() ? selectable->stateTint() : Color::white());
  }
  for (const auto& c : object.components()) {
    auto* graphic = dynamic_cast<Graphic*>(c.get());
    if (!graphic || !graphic->enabled()) continue;
    UiElement e;
    e.graphic = graphic;
    e.canvas = &canvas;
    e.screenRect = state.space.screen();
    // A negative local scale mirrors the element, but sizes in pixels must stay positive.
    e.pixelScale = glm::abs(state.space.scale);
    e.groupAlpha = state.alpha;
    e.blocksRaycasts = state.blocksRaycasts;
    e.clip = state.clip;
    out.elements.push_back(e);
  }
  // Set after the object's own elements are recorded, so a mask clips its descendants and not its
  // own graphics.
  if (object.getComponent<RectMask>() && object.getComponent<RectMask>()->enabled()) {
    const Rect mine = state.space.screen();
    state.clip = state.clip ? state.clip->intersect(mine) : mine;
  }
  const std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children) visit(child->gameObject(), state, canvas, false, out);
}

}  // namespace

UiTree buildUiTree(World& world) {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : world.findObjectsOfType<Canvas>())
    if (canvas->enabled() && !canvas->parentCanvas()) roots.push_back(canvas);
  // Stable, so canvases with equal sortingOrder keep the order in which the world returned them.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  UiTree tree;
  for (Canvas* canvas : roots) {
    Inherited state;
    state.space = canvasSpace(*canvas);
    visit(canvas->gameObject(), state, *canvas, true, tree);
  }
  return tree;
}

}  // namespace engine
