#pragma once
// Pointer events of the interface and the handler interfaces that receive them. A component (a widget or
// a game behaviour) derives from the interfaces it wants; the event system finds, for each event, the
// nearest component implementing it on the element under the pointer or on its parents.
#include <glm/glm.hpp>

#include "engine/core/Handle.h"

namespace engine {

class GameObject;

/// Id of the mouse pointer; touches use their finger ids (0 and up).
inline constexpr int kMousePointerId = -1;

struct PointerEvent {
  /// kMousePointerId for the mouse, the finger id for a touch.
  int pointerId = kMousePointerId;
  bool isTouch() const { return pointerId != kMousePointerId; }
  /// Screen pixels, origin bottom left.
  glm::vec2 position{0.0f};
  /// Movement since the last event of this pointer, pixels.
  glm::vec2 delta{0.0f};
  /// Where the pointer went down (pixels); valid while it is pressed and in its up/click/end-drag events.
  glm::vec2 pressPosition{0.0f};
  /// The topmost interface element under the pointer (a graphic's object), or none.
  Handle<GameObject> pointerCurrent;
  /// The object that received the pointer-down, or none.
  Handle<GameObject> pointerPress;
  /// The pointer moved far enough while pressed to count as a drag.
  bool dragging = false;
  /// Wheel movement for scroll events.
  glm::vec2 scrollDelta{0.0f};
};

struct PointerEnterHandler {
  virtual ~PointerEnterHandler() = default;
  /// The pointer came over this element or one of its children.
  virtual void onPointerEnter(const PointerEvent& event) = 0;
};
struct PointerExitHandler {
  virtual ~PointerExitHandler() = default;
  /// The pointer left this element and all of its children (or was lifted).
  virtual void onPointerExit(const PointerEvent& event) = 0;
};
struct PointerDownHandler {
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEvent& event) = 0;
};
struct PointerUpHandler {
  virtual ~PointerUpHandler() = default;
  /// Sent to the object that received the down, wherever the pointer is released.
  virtual void onPointerUp(const PointerEvent& event) = 0;
};
struct PointerClickHandler {
  virtual ~PointerClickHandler() = default;
  /// Down and up on the same element (the same click handler). A tap is one click.
  virtual void onPointerClick(const PointerEvent& event) = 0;
};
struct BeginDragHandler {
  virtual ~BeginDragHandler() = default;
  virtual void onBeginDrag(const PointerEvent& event) = 0;
};
struct DragHandler {
  virtual ~DragHandler() = default;
  /// Every frame the pointer moves while dragging.
  virtual void onDrag(const PointerEvent& event) = 0;
};
struct EndDragHandler {
  virtual ~EndDragHandler() = default;
  virtual void onEndDrag(const PointerEvent& event) = 0;
};
struct ScrollHandler {
  virtual ~ScrollHandler() = default;
  /// Mouse wheel over the element.
  virtual void onScroll(const PointerEvent& event) = 0;
};

}  // namespace engine
