#pragma once
// The interface as it stands at one moment: every drawable element of every active canvas, in drawing
// order, with its screen rectangle and the combined effect of the groups and masks above it. Rebuilt on
// demand (ray casts, the draw list), so changes made during the frame are always seen.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;
class Selectable;
class World;

/// How an object's local rectangle maps to the screen: screen = offset + scale × local.
struct UiSpace {
  Rect local;
  glm::vec2 scale{1.0f};
  glm::vec2 offset{0.0f};
  Rect toScreen(const Rect& r) const {
    const glm::vec2 lo = offset + scale * r.min();
    const glm::vec2 hi = offset + scale * r.max();
    return Rect::fromMinMax(glm::min(lo, hi), glm::max(lo, hi));
  }
  Rect screen() const { return toScreen(local); }
};

/// The space of a canvas's own object: the whole screen, `scale` pixels per unit.
UiSpace canvasSpace(const Canvas& canvas);
/// The space of a child object inside its parent's space: its RectTransform places it (and its local
/// scale scales it about its pivot); without one it shares the parent's.
UiSpace childSpace(const UiSpace& parent, const GameObject& child);
/// The space of any object, walking up to its root canvas; none when it lies under no canvas.
std::optional<UiSpace> spaceOf(const GameObject& object);

struct UiElement {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  Rect screenRect;
  /// Pixels per canvas unit here (canvas scale × local scales), vertical and horizontal.
  glm::vec2 pixelScale{1.0f};
  float groupAlpha = 1.0f;
  bool blocksRaycasts = true;
  std::optional<Rect> clip;
};

struct UiTree {
  std::vector<UiElement> elements;
};

/// Walks every active root canvas (sortingOrder, then creation order) depth first. Widgets met on the way
/// place their parts and tint their target graphics first.
UiTree buildUiTree(World& world);
/// The drawing commands of the elements, in their order (outlines before their graphic).
std::vector<UiDrawCommand> buildCanvasCommands(const UiTree& tree);

}  // namespace engine
