#pragma once
// The interface system of a world: the event system (pointer events from engine::Input to widgets and
// handler interfaces), the interface ray cast, and the per-frame draw list. Added to a world on demand
// (the first Canvas to wake, or the first use of UiSystem::of).
//
// Each frame, in beginFrame (after the input of the frame is fed, before the start pass), every pointer —
// the mouse, and each touch as its own pointer — is followed: enter/exit as it moves over elements,
// down/up, a click when down and up land on the same element, and begin-drag/drag/end-drag once a
// pressed pointer has moved `dragThreshold` pixels. Each event goes to the nearest component implementing
// its handler interface, on the element hit or its parents. After the onGUI pass the draw list is rebuilt.
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;
class Graphic;
class GuiContext;

/// One interface element under a screen point.
struct UiRaycastHit {
  Handle<GameObject> gameObject;
  Handle<Graphic> graphic;
  Handle<Canvas> canvas;
  /// Position in drawing order (higher is drawn later, on top).
  int drawIndex = 0;
};

class UiSystem final : public System {
 public:
  UiSystem();
  ~UiSystem() override;

  /// The world's interface system, created if it has none.
  static UiSystem& of(World& world);

  /// Pixels a pressed pointer moves before it counts as a drag.
  float dragThreshold = 10.0f;

  /// Every element that catches pointers at a screen point (pixels, origin bottom left), topmost first:
  /// higher canvas sortingOrder first, then later in drawing order (later siblings, children over
  /// parents). Only active, enabled graphics with raycastTarget whose CanvasGroups block ray casts count.
  std::vector<UiRaycastHit> raycast(World& world, glm::vec2 screenPoint) const;
  /// Whether the pointer is over an interface element now: the mouse (kMousePointerId) or a touch of
  /// this frame by finger id. A pointer that does not exist is over nothing.
  bool isPointerOverInterface(World& world, int pointerId) const;

  /// The last widget (Selectable) pressed; a press on no widget clears it.
  GameObject* selectedObject() const { return selected_.get(); }
  void setSelectedObject(GameObject* object) { selected_ = Handle<GameObject>(object); }

  /// What to draw this frame (rebuilt after each onGUI pass).
  const UiDrawList& drawList() const { return drawList_; }
  /// Drawn over everything else, in the same screen space; its owner (a replay's controls) fills it and
  /// keeps it up, frame or no frame.
  UiDrawList& overlay() { return overlay_; }
  const UiDrawList& overlay() const { return overlay_; }
  /// The immediate-mode pass of this world (engine::gui records into it).
  GuiContext& gui() { return *gui_; }

  void beginFrame(World& world) override;
  void render(World& world) override;
  void afterGUI(World& world) override;

 private:
  struct PointerState {
    bool present = false;
    bool pressed = false;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    std::vector<Handle<GameObject>> hovered;  // the element under the pointer and its parents
    Handle<GameObject> current;
    Handle<GameObject> pressTarget;  // received the down
    Handle<GameObject> clickTarget;  // the click handler found at the down
    Handle<GameObject> dragTarget;
    bool dragging = false;
  };

  void followMouse(World& world);
  void followTouches(World& world);
  void move(World& world, int id, PointerState& state, glm::vec2 position);
  void press(World& world, int id, PointerState& state);
  void release(World& world, int id, PointerState& state, bool cancelled);
  void leave(int id, PointerState& state);
  PointerEvent eventFor(int id, const PointerState& state) const;

  std::map<int, PointerState> pointers_;
  // The mouse is followed once it has moved or pressed: on touch-only devices it never does.
  bool mouseSeen_ = false;
  glm::vec2 firstMousePosition_{-1.0f};
  Handle<GameObject> selected_;
  UiDrawList drawList_;
  UiDrawList overlay_;
  std::unique_ptr<GuiContext> gui_;
};

/// Whether the pointer is over an interface element: the touches of this frame when there are any,
/// otherwise the mouse.
bool isPointerOverInterface(World& world);
/// The same for one pointer: kMousePointerId or a finger id.
bool isPointerOverInterface(World& world, int pointerId);
/// Every interface element under a screen point (pixels, origin bottom left), topmost first.
std::vector<UiRaycastHit> raycastInterface(World& world, glm::vec2 screenPoint);

}  // namespace engine
