/*
 * Walks up from the graphic's own object to the nearest RectTransform; the screen rectangle comes
 * from spaceOf() instead, empty when that finds none.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* rt = t->gameObject().getComponent<RectTransform>()) return rt;
  return nullptr;
}

Rect Graphic::screenRect() const {
  if (auto space = spaceOf(gameObject())) return space->screen();
  return {};
}

}  // namespace engine
