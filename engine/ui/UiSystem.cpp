/*
 * Follows the mouse and touches over the interface, sends pointer events to components, and
 * gathers the frame's draw list. beginFrame turns input into move, press, release and leave steps
 * on a state kept per pointer id; render opens the immediate-mode pass, and afterGUI closes it and
 * puts its commands behind those of the canvases. A press relies on the move before it, which
 * finds the object under the pointer. Targets are kept as handles because handlers may remove
 * objects between steps.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {

template <class H>
std::vector<H*> handlersOn(GameObject& object) {
  std::vector<H*> out;
  for (const auto& c : object.components())
    if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) out.push_back(h);
  return out;
}

/// The object itself or the nearest parent with a live component implementing H.
template <class H>
GameObject* nearestWith(GameObject* from) {
  for (GameObject* o = from; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
    if (!handlersOn<H>(*o).empty()) return o;
  return nullptr;
}

// An empty or dead target is ignored, so callers pass press and drag targets unchecked. Handlers
// that a callback adds to the object do not get this event.
template <class H, class Fn>
void send(const Handle<GameObject>& target, Fn fn) {
  GameObject* object = target.get();
  if (!object) return;
  // Handles: a handler may switch off or remove the others.
  std::vector<Handle<Component>> live;
  for (H* h : handlersOn<H>(*object)) live.emplace_back(dynamic_cast<Component*>(h));
  for (auto& c : live)
    if (Component* comp = c.get(); comp && comp->isActiveAndEnabled()) fn(*dynamic_cast<H*>(comp));
}

// Runs from the object up to the root; null gives an empty chain.
std::vector<Handle<GameObject>> chainFrom(GameObject* object) {
  std::vector<Handle<GameObject>> chain;
  for (GameObject* o = object; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
    chain.emplace_back(o);
  return chain;
}

bool contains(const std::vector<Handle<GameObject>>& chain, const Handle<GameObject>& h) {
  return std::any_of(chain.begin(), chain.end(), [&](const auto& c) { return c == h; });
}

}  // namespace

UiSystem::UiSystem() : gui_(std::make_unique<GuiContext>()) {}

UiSystem::~UiSystem() {
  // The current context is global and must not point at gui_ once it is destroyed.
  if (GuiContext::current() == gui_.get()) GuiContext::setCurrent(nullptr);
}

UiSystem& UiSystem::of(World& world) {
  if (auto* s = world.system<UiSystem>()) return *s;
  auto& s = world.addSystem<UiSystem>();
  s.gui_->attach(world);
  return s;
}

// Builds a fresh tree on every call, so the hits reflect changes handlers have just made, at the
// price of a full build.
std::vector<UiRaycastHit> UiSystem::raycast(World& world, glm::vec2 screenPoint) const {
  const UiTree tree = buildUiTree(world);
  std::vector<UiRaycastHit> hits;
  // Elements are in painting order, so walking backwards puts the topmost hit first, which move
  // relies on. The signed index starts at -1 for an empty tree and ends the loop at once.
  for (int i = static_cast<int>(tree.elements.size()) - 1; i >= 0; --i) {
    const UiElement& e = tree.elements[static_cast<std::size_t>(i)];
    if (!e.graphic->raycastTarget || !e.blocksRaycasts) continue;
    if (!e.screenRect.contains(screenPoint)) continue;
    if (e.clip && !e.clip->contains(screenPoint)) continue;
    hits.push_back({Handle<GameObject>(&e.graphic->gameObject()), Handle<Graphic>(e.graphic), Handle<Canvas>(e.canvas), i});
  }
  return hits;
}

// Asks the input directly instead of the tracked pointers; a finger id that is not touching gives
// false.
bool UiSystem::isPointerOverInterface(World& world, int pointerId) const {
  const Input& input = world.input();
  if (pointerId == kMousePointerId) {
    if (!input.mousePresent()) return false;
    return !raycast(world, input.mousePosition()).empty();
  }
  for (const Touch& touch : input.touches())
    if (touch.fingerId == pointerId) return !raycast(world, touch.position).empty();
  return false;
}

// Leaves delta and scrollDelta unset; callers that have one fill it in.
PointerEvent UiSystem::eventFor(int id, const PointerState& state) const {
  PointerEvent e;
  e.pointerId = id;
  e.position = state.position;
  e.pressPosition = state.pressPosition;
  e.pointerCurrent = state.current;
  e.pointerPress = state.pressTarget;
  e.dragging = state.dragging;
  return e;
}

void UiSystem::move(World& world, int id, PointerState& state, glm::vec2 position) {
  // Must be taken before the old position is overwritten.
  const glm::vec2 delta = position - state.position;
  state.position = position;
  state.present = true;
  const auto hits = raycast(world, position);
  state.current = hits.empty() ? Handle<GameObject>() : hits.front().gameObject;

  auto chain = chainFrom(state.current.get());
  PointerEvent event = eventFor(id, state);
  event.delta = delta;
  // Objects in both the old and new chain get neither exit nor enter: moving from a button's icon
  // to its label leaves the button hovered.
  for (const auto& old : state.hovered)
    if (!contains(chain, old)) send<PointerExitHandler>(old, [&](PointerExitHandler& h) { h.onPointerExit(event); });
  const auto before = state.hovered;
  state.hovered = chain;
  // The chain starts at the innermost object, so walking it backwards enters parents before their
  // children.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (!contains(before, *it)) send<PointerEnterHandler>(*it, [&](PointerEnterHandler& h) { h.onPointerEnter(event); });

  if (!state.pressed || !state.dragTarget) return;
  // Measured from the press point, so small moves add up: with a threshold of 10, two moves of 6
  // in one direction start the drag at the second.
  if (!state.dragging && glm::length(position - state.pressPosition) >= dragThreshold) {
    state.dragging = true;
    // A drag taken by another handler than the pressed one ends the press: no click.
    if (state.dragTarget != state.pressTarget) {
      PointerEvent up = eventFor(id, state);
      send<PointerUpHandler>(state.pressTarget, [&](PointerUpHandler& h) { h.onPointerUp(up); });
      // With both targets cleared, the later release sends no second pointer up and no click.
      state.pressTarget.reset();
      state.clickTarget.reset();
    }
    PointerEvent begin = eventFor(id, state);
    begin.delta = delta;
    send<BeginDragHandler>(state.dragTarget, [&](BeginDragHandler& h) { h.onBeginDrag(begin); });
  }
  // The move that starts a drag also sends the first onDrag, with the delta of that move and not
  // the whole way from the press point.
  if (state.dragging && delta != glm::vec2(0.0f)) {
    PointerEvent drag = eventFor(id, state);
    drag.delta = delta;
    send<DragHandler>(state.dragTarget, [&](DragHandler& h) { h.onDrag(drag); });
  }
}

// The targets are looked up separately and may be different parents of the object hit, for example
// a button that takes the click inside a scroll area that takes the drag.
void UiSystem::press(World&, int id, PointerState& state) {
  state.pressed = true;
  state.dragging = false;
  state.pressPosition = state.position;
  GameObject* hit = state.current.get();
  GameObject* down = nearestWith<PointerDownHandler>(hit);
  GameObject* click = nearestWith<PointerClickHandler>(hit);
  // Without a down handler the click target counts as pressed, so it still gets the pointer up.
  state.pressTarget = Handle<GameObject>(down ? down : click);
  state.clickTarget = Handle<GameObject>(click);
  state.dragTarget = Handle<GameObject>(nearestWith<DragHandler>(hit));
  // A press with no Selectable at or above the hit clears the selection.
  selected_ = Handle<GameObject>(nearestWith<Selectable>(hit));

  PointerEvent event = eventFor(id, state);
  send<PointerDownHandler>(Handle<GameObject>(down), [&](PointerDownHandler& h) { h.onPointerDown(event); });
}

// Sends pointer up, then the click, then the end of the drag. A cancelled release still sends the
// first and last so that handlers can let go, but gives no click and no release to the
// immediate-mode pass.
void UiSystem::release(World& world, int id, PointerState& state, bool cancelled) {
  if (!state.pressed) return;
  PointerEvent event = eventFor(id, state);
  send<PointerUpHandler>(state.pressTarget, [&](PointerUpHandler& h) { h.onPointerUp(event); });
  if (!cancelled && state.clickTarget) {
    // The click needs the same handler under the pointer at press and release: down on a button's
    // icon and up on its label still clicks. The null test keeps a click target removed meanwhile
    // from matching an empty spot.
    GameObject* under = nearestWith<PointerClickHandler>(state.current.get());
    if (under && under == state.clickTarget.get())
      send<PointerClickHandler>(state.clickTarget, [&](PointerClickHandler& h) { h.onPointerClick(event); });
  }
  if (state.dragging)
    send<EndDragHandler>(state.dragTarget, [&](EndDragHandler& h) { h.onEndDrag(event); });
  if (!cancelled) {
    // The immediate-mode pass counts y from the top: on a screen 600 high, y = 100 becomes 500.
    const float height = world.input().screenSize().y;
    gui_->addRelease({state.pressPosition.x, height - state.pressPosition.y}, {state.position.x, height - state.position.y});
  }
  state.pressed = false;
  state.dragging = false;
  state.pressTarget.reset();
  state.clickTarget.reset();
  state.dragTarget.reset();
}

// Callers erase the state right after this, so the exits have to be sent here or hovered objects
// would stay hovered.
void UiSystem::leave(int id, PointerState& state) {
  PointerEvent event = eventFor(id, state);
  for (const auto& old : state.hovered)
    send<PointerExitHandler>(old, [&](PointerExitHandler& h) { h.onPointerExit(event); });
  state.hovered.clear();
  state.current.reset();
}

void UiSystem::followTouches(World& world) {
  const std::vector<Touch> touches = world.input().touches();
  std::vector<int> seen;
  for (const Touch& touch : touches) {
    const int id = touch.fingerId;
    seen.push_back(id);
    const bool known = pointers_.count(id) != 0;
    PointerState& state = pointers_[id];
    // Makes the delta of a new finger's first move zero instead of a jump from the default
    // position.
    if (!known) state.position = touch.position;
    switch (touch.phase) {
      case TouchPhase::Began:
        // The id is still pressed from an earlier touch; cancelling that press sends its pointer
        // up before the new one begins.
        if (state.pressed) release(world, id, state, true);
        move(world, id, state, touch.position);
        press(world, id, state);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        move(world, id, state, touch.position);
        break;
      case TouchPhase::Ended:
        // Down and up between two frames arrive as one ended touch: still one press and one click.
        if (!known) {
          move(world, id, state, touch.position);
          press(world, id, state);
        }
        // The click test in release uses the object under the final position. For a touch first
        // seen here this repeats the move with a zero delta.
        move(world, id, state, touch.position);
        release(world, id, state, false);
        leave(id, state);
        // state refers into the map and is dead after this.
        pointers_.erase(id);
        break;
      case TouchPhase::Canceled:
        release(world, id, state, true);
        leave(id, state);
        pointers_.erase(id);
        break;
    }
  }
  // Fingers that vanished from the input without an ended or cancelled phase are cancelled here.
  // The mouse is not in the touch list and has to be exempt.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (it->first != kMousePointerId && std::find(seen.begin(), seen.end(), it->first) == seen.end()) {
      release(world, it->first, it->second, true);
      leave(it->first, it->second);
      it = pointers_.erase(it);
    } else {
      ++it;
    }
  }
}

void UiSystem::followMouse(World& world) {
  const Input& input = world.input();
  if (!input.mousePresent()) {
    if (auto it = pointers_.find(kMousePointerId); it != pointers_.end()) {
      release(world, kMousePointerId, it->second, true);
      leave(kMousePointerId, it->second);
      pointers_.erase(it);
    }
    return;
  }
  // A cursor that merely rests where it was first seen is ignored until it moves, clicks or
  // scrolls, so it hovers nothing at start. (-1, -1) stands for no position recorded yet.
  if (!mouseSeen_) {
    if (firstMousePosition_ == glm::vec2(-1.0f)) firstMousePosition_ = input.mousePosition();
    mouseSeen_ = input.mousePosition() != firstMousePosition_ || input.getMouseButton(0) || input.getMouseButtonDown(0) ||
                 input.mouseScrollDelta() != glm::vec2(0.0f);
    if (!mouseSeen_) return;
  }
  PointerState& state = pointers_[kMousePointerId];
  move(world, kMousePointerId, state, input.mousePosition());
  const bool down = input.getMouseButtonDown(0);
  const bool up = input.getMouseButtonUp(0);
  const bool held = input.getMouseButton(0);
  if (down && up && held) {
    // Released, then pressed again, within the frame.
    release(world, kMousePointerId, state, false);
    press(world, kMousePointerId, state);
  } else {
    // Down and up without held is a whole click within one frame: the press runs first, then the
    // release below.
    if (down) {
      if (state.pressed) release(world, kMousePointerId, state, true);
      press(world, kMousePointerId, state);
    }
    if (up && !held) release(world, kMousePointerId, state, false);
  }
  if (const glm::vec2 wheel = input.mouseScrollDelta(); wheel != glm::vec2(0.0f)) {
    PointerEvent event = eventFor(kMousePointerId, state);
    event.scrollDelta = wheel;
    send<ScrollHandler>(Handle<GameObject>(nearestWith<ScrollHandler>(state.current.get())),
                        [&](ScrollHandler& h) { h.onScroll(event); });
  }
}

void UiSystem::beginFrame(World& world) {
  gui_->attach(world);
  // Has to come before the pointers are followed, since their releases add to this list for the
  // coming pass.
  gui_->clearReleases();
  followTouches(world);
  followMouse(world);
}

void UiSystem::render(World& world) {
  gui_->attach(world);
  gui_->beginPass();
  GuiContext::setCurrent(gui_.get());
}

void UiSystem::afterGUI(World& world) {
  // Another system's context may be current by now and is left alone.
  if (GuiContext::current() == gui_.get()) GuiContext::setCurrent(nullptr);
  drawList_.screenSize = world.input().screenSize();
  // Built after the immediate-mode pass, so changes made to the tree during it show in this frame.
  drawList_.commands = buildCanvasCommands(buildUiTree(world));
  // Counted before the immediate-mode commands are appended.
  drawList_.canvasCommandCount = drawList_.commands.size();
  const auto& immediate = gui_->commands();
  drawList_.commands.insert(drawList_.commands.end(), immediate.begin(), immediate.end());
}

bool isPointerOverInterface(World& world) {
  UiSystem& ui = UiSystem::of(world);
  const auto& touches = world.input().touches();
  // While fingers touch the screen the mouse is not asked, and one finger over the interface is
  // enough.
  if (touches.empty()) return ui.isPointerOverInterface(world, kMousePointerId);
  return std::any_of(touches.begin(), touches.end(),
                     [&](const Touch& t) { return ui.isPointerOverInterface(world, t.fingerId); });
}

bool isPointerOverInterface(World& world, int pointerId) {
  return UiSystem::of(world).isPointerOverInterface(world, pointerId);
}

std::vector<UiRaycastHit> raycastInterface(World& world, glm::vec2 screenPoint) {
  return UiSystem::of(world).raycast(world, screenPoint);
}

}  // namespace engine
