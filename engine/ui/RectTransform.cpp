/*
 * Measures an element by asking spaceOf for its place, while the two placing helpers just write
 * the layout fields.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTree.h"

namespace engine {

glm::vec2 RectTransform::size() const {
  if (auto space = spaceOf(gameObject())) return space->local.size();
  return sizeDelta;
}

Rect RectTransform::screenRect() const {
  if (auto space = spaceOf(gameObject())) return space->screen();
  return {};
}

// Climbs to the top and overwrites the result at each canvas it meets, so the outermost of nested
// canvases wins.
Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->gameObject().getComponent<Canvas>()) found = c;
  return found;
}

void RectTransform::stretchToParent() {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  anchoredPosition = glm::vec2(0.0f);
  sizeDelta = glm::vec2(0.0f);
}

void RectTransform::place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

// The floor of 1e-6 keeps a rectangle without width or height from causing a division by zero.
glm::vec2 normalizedPointIn(const Rect& rect, glm::vec2 screenPoint) {
  const glm::vec2 size = glm::max(rect.size(), glm::vec2(1e-6f));
  return (screenPoint - rect.min()) / size;
}

}  // namespace engine
