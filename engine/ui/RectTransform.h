#pragma once
// The rectangle of an interface element, relative to its parent element's rectangle (or the canvas):
// anchors are fractions of the parent (0,0 bottom left, 1,1 top right), the pivot a fraction of the
// element itself, and the anchored position and size delta are in canvas units. The object's local scale
// (x, y) scales the element and its children about its pivot. Rotation is not supported.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  /// Offset of the pivot from the anchor reference point, canvas units.
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  /// Size beyond the distance between the anchors, canvas units (the plain size when anchors meet).
  glm::vec2 sizeDelta{100.0f, 100.0f};

  /// Width and height in canvas units (before scales).
  glm::vec2 size() const;
  /// Where the element is on the screen: pixels, origin bottom left.
  Rect screenRect() const;
  /// The root canvas this element lies under, or nullptr.
  Canvas* canvas() const;

  /// Stretches to fill the parent: anchors 0..1, no offsets.
  void stretchToParent();
  /// Anchors and pivot at `anchor`, the pivot `position` from it, `size` canvas units.
  void place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
};

/// Position of a screen point inside `rect` as fractions (0,0 bottom left, 1,1 top right); not clamped.
glm::vec2 normalizedPointIn(const Rect& rect, glm::vec2 screenPoint);

}  // namespace engine
