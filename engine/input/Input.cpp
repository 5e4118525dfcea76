/*
 * Turns feeding calls into state that can be polled during a frame. beginFrame ages what the last
 * frame left, the feeding calls then add to it, and the getters only read. Held sets last until a
 * release, while the down and up sets live for one frame. With capture on, a feeding call logs
 * itself before it acts, and apply replays a log entry by making the same call again.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr float kAxisSpeed = 3.0f;  // units per second, toward the keys and back to rest
constexpr float kMouseAxisScale = 0.1f;
constexpr int kMouseButtons = 3;

const std::unordered_set<std::string>& keyNames() {
  static const std::unordered_set<std::string> names = [] {
    std::unordered_set<std::string> set;
    for (char c = 'a'; c <= 'z'; ++c) set.insert(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c) set.insert(std::string(1, c));
    for (int f = 1; f <= 12; ++f) set.insert("f" + std::to_string(f));
    for (const char* name : {"space", "escape", "return", "tab", "backspace", "up", "down", "left", "right",
                             "left shift", "right shift", "left ctrl", "right ctrl", "period"}) {
      set.insert(name);
    }
    return set;
  }();
  return names;
}

// The set hashes std::string only, so the view has to be copied into a temporary for the lookup.
bool contains(const std::unordered_set<std::string>& set, std::string_view name) {
  return set.count(std::string(name)) != 0;
}

bool live(const Touch& touch) {
  return touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
}

// The min and max stop the value on the target, so a large step cannot overshoot it. Expects a
// step of at least 0.
float moveToward(float value, float target, float step) {
  if (value < target) return std::min(value + step, target);
  return std::max(value - step, target);
}

// When the keys point against the current value, it restarts from 0 instead of first working its
// way back. With value -0.5, raw 1 and dt 0.1 it snaps to 0 and ends at 0.3. With raw 0 there is
// no snap: 0.5 eases to 0.2 in the same time.
float smoothAxis(float value, float raw, float dt) {
  if (raw != 0.0f && value * raw < 0.0f) value = 0.0f;
  return std::clamp(moveToward(value, raw, kAxisSpeed * dt), -1.0f, 1.0f);
}

}  // namespace

bool Input::isKeyName(std::string_view name) { return contains(keyNames(), name); }

// The reference points into the touch list, so use it before the next feeding call, which may move
// or remove entries.
const Touch& Input::getTouch(int index) const {
  static const Touch none{};
  if (index < 0 || index >= touchCount()) return none;
  return touches_[static_cast<std::size_t>(index)];
}

bool Input::getMouseButton(int button) const { return mouseHeld_.count(button) != 0; }
bool Input::getMouseButtonDown(int button) const { return mouseDown_.count(button) != 0; }
bool Input::getMouseButtonUp(int button) const { return mouseUp_.count(button) != 0; }

bool Input::getKey(std::string_view name) const { return contains(keysHeld_, name); }
bool Input::getKeyDown(std::string_view name) const { return contains(keysDown_, name); }
bool Input::getKeyUp(std::string_view name) const { return contains(keysUp_, name); }

float Input::getAxis(std::string_view name) const {
  if (name == "Horizontal") return horizontal_;
  if (name == "Vertical") return vertical_;
  return getAxisRaw(name);
}

float Input::getAxisRaw(std::string_view name) const {
  // Opposite directions cancel out (1 - 1 = 0), and holding both keys of one side still counts
  // once.
  auto pair = [this](std::string_view negA, std::string_view negB, std::string_view posA, std::string_view posB) {
    const bool neg = getKey(negA) || getKey(negB);
    const bool pos = getKey(posA) || getKey(posB);
    return static_cast<float>(pos) - static_cast<float>(neg);
  };
  if (name == "Horizontal") return pair("a", "left", "d", "right");
  if (name == "Vertical") return pair("s", "down", "w", "up");
  if (name == "Mouse X") return mouseDelta_.x * kMouseAxisScale;
  if (name == "Mouse Y") return mouseDelta_.y * kMouseAxisScale;
  return 0.0f;
}

void Input::beginFrame(float realDeltaSeconds) {
  // Logs the delta as received, so a replay sends the same value through the cleaning below.
  if (capture_) capture_->push_back({InputEvent::Kind::BeginFrame, 0, false, {}, realDeltaSeconds, {}});
  // A NaN, infinite or negative delta counts as no time passing.
  const float dt = std::isfinite(realDeltaSeconds) ? std::max(realDeltaSeconds, 0.0f) : 0.0f;

  // This frame's key events have not been fed yet, so a key pressed now shows in getAxisRaw at
  // once but starts to move getAxis at the next beginFrame.
  horizontal_ = smoothAxis(horizontal_, getAxisRaw("Horizontal"), dt);
  vertical_ = smoothAxis(vertical_, getAxisRaw("Vertical"), dt);

  // Finished touches stayed for one frame so that readers could see them. They must leave before
  // the loop below, which sets the phase to Stationary and would bring them back to life.
  std::erase_if(touches_, [](const Touch& t) { return !live(t); });
  for (Touch& touch : touches_) {
    const bool changedLastFrame = touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Moved;
    // Time restarts after a frame with a change and adds up otherwise: a touch that moved, then
    // rests for two frames of 0.02 s, reads 0.02 and then 0.04.
    touch.deltaTime = changedLastFrame ? dt : touch.deltaTime + dt;
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = glm::vec2(0.0f);
  }

  mouseDown_.clear();
  mouseUp_.clear();
  keysDown_.clear();
  keysUp_.clear();
  scroll_ = glm::vec2(0.0f);
  lastMousePosition_ = mousePosition_;
  mouseDelta_ = glm::vec2(0.0f);
}

// A finger lifted and put down again within one frame has two entries, one Ended and one Began, so
// the id alone is not enough to find it. The pointer holds only until the list next changes.
Touch* Input::findLiveTouch(int fingerId) {
  for (auto it = touches_.rbegin(); it != touches_.rend(); ++it) {
    if (it->fingerId == fingerId && live(*it)) return &*it;
  }
  return nullptr;
}

void Input::touchDown(int fingerId, glm::vec2 position) {
  if (capture_) capture_->push_back({InputEvent::Kind::TouchDown, fingerId, false, position, 0.0, {}});
  Touch fresh;
  fresh.fingerId = fingerId;
  fresh.phase = TouchPhase::Began;
  fresh.position = position;
  // A second down without an up in between restarts the finger rather than doubling it.
  if (Touch* touch = findLiveTouch(fingerId)) {
    *touch = fresh;
  } else {
    touches_.push_back(fresh);
  }
}

void Input::touchMove(int fingerId, glm::vec2 position) {
  if (capture_) capture_->push_back({InputEvent::Kind::TouchMove, fingerId, false, position, 0.0, {}});
  Touch* touch = findLiveTouch(fingerId);
  if (!touch) return;
  // Adds up, since several moves may arrive in one frame: from x 10 to 14 to 20 gives a delta of
  // 10.
  touch->deltaPosition += position - touch->position;
  touch->position = position;
  if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
}

// The lift may carry a last movement, which counts in the delta. The entry stays in the list as
// Ended until the next beginFrame; a finger that isn't down is ignored.
void Input::touchUp(int fingerId, glm::vec2 position) {
  if (capture_) capture_->push_back({InputEvent::Kind::TouchUp, fingerId, false, position, 0.0, {}});
  Touch* touch = findLiveTouch(fingerId);
  if (!touch) return;
  touch->deltaPosition += position - touch->position;
  touch->position = position;
  touch->phase = TouchPhase::Ended;
}

void Input::touchCancel(int fingerId) {
  if (capture_) capture_->push_back({InputEvent::Kind::TouchCancel, fingerId, false, {}, 0.0, {}});
  if (Touch* touch = findLiveTouch(fingerId)) touch->phase = TouchPhase::Canceled;
}

void Input::mouseMove(glm::vec2 position) {
  if (capture_) capture_->push_back({InputEvent::Kind::MouseMove, 0, false, position, 0.0, {}});
  mouseDelta_ += position - mousePosition_;
  mousePosition_ = position;
}

void Input::mouseButton(int button, bool down) {
  if (capture_) capture_->push_back({InputEvent::Kind::MouseButton, button, down, {}, 0.0, {}});
  if (button < 0 || button >= kMouseButtons) return;
  if (down) {
    // The insert succeeds only if the button was not held yet, so a repeated press raises no
    // second down flag. Likewise a release without a press raises no up flag. A press and release
    // within one frame leave both flags set and the button not held.
    if (mouseHeld_.insert(button).second) mouseDown_.insert(button);
  } else if (mouseHeld_.erase(button) != 0) {
    mouseUp_.insert(button);
  }
}

void Input::mouseWheel(glm::vec2 delta) {
  if (capture_) capture_->push_back({InputEvent::Kind::MouseWheel, 0, false, delta, 0.0, {}});
  scroll_ += delta;
}

void Input::key(std::string_view name, bool down) {
  // Unknown names are not logged, as they would have no effect on replay either.
  if (capture_ && isKeyName(name)) capture_->push_back({InputEvent::Kind::Key, 0, down, {}, 0.0, std::string(name)});
  if (!isKeyName(name)) return;
  std::string keyName(name);
  if (down) {
    if (keysHeld_.insert(keyName).second) keysDown_.insert(std::move(keyName));
  } else if (keysHeld_.erase(keyName) != 0) {
    keysUp_.insert(std::move(keyName));
  }
}

// Drops what is held without raising up flags, so readers see no release. Pointer position and
// screen size stay, as they are not something held.
void Input::reset() {
  touches_.clear();
  mouseHeld_.clear();
  mouseDown_.clear();
  mouseUp_.clear();
  keysHeld_.clear();
  keysDown_.clear();
  keysUp_.clear();
  scroll_ = glm::vec2(0.0f);
  lastMousePosition_ = mousePosition_;
  mouseDelta_ = glm::vec2(0.0f);
  horizontal_ = 0.0f;
  vertical_ = 0.0f;
}

void Input::setScreenSize(glm::vec2 size) {
  // Only a change is logged, so a front end may report the same size every frame without filling
  // the log.
  if (capture_ && size != screenSize_) capture_->push_back({InputEvent::Kind::ScreenSize, 0, false, size, 0.0, {}});
  screenSize_ = size;
}

// Goes through the ordinary feeding calls, so replayed events are logged again if capture is on.
void Input::apply(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::BeginFrame: beginFrame(static_cast<float>(e.seconds)); break;
    case InputEvent::Kind::TouchDown: touchDown(e.id, e.value); break;
    case InputEvent::Kind::TouchMove: touchMove(e.id, e.value); break;
    case InputEvent::Kind::TouchUp: touchUp(e.id, e.value); break;
    case InputEvent::Kind::TouchCancel: touchCancel(e.id); break;
    case InputEvent::Kind::MouseMove: mouseMove(e.value); break;
    case InputEvent::Kind::MouseButton: mouseButton(e.id, e.down); break;
    case InputEvent::Kind::MouseWheel: mouseWheel(e.value); break;
    case InputEvent::Kind::Key: key(e.key, e.down); break;
    case InputEvent::Kind::ScreenSize: setScreenSize(e.value); break;
  }
}

// Ended and canceled touches are left out, since the next beginFrame would drop them anyway.
// Buttons and keys are sorted because the sets have no fixed order; equal states thus give equal
// lists.
Input::Held Input::held() const {
  Held out;
  for (const Touch& t : touches_)
    if (live(t)) out.touches.push_back(t);
  out.mouseButtons.assign(mouseHeld_.begin(), mouseHeld_.end());
  std::sort(out.mouseButtons.begin(), out.mouseButtons.end());
  out.keys.assign(keysHeld_.begin(), keysHeld_.end());
  std::sort(out.keys.begin(), out.keys.end());
  out.mousePosition = mousePosition_;
  out.screenSize = screenSize_;
  out.horizontal = horizontal_;
  out.vertical = vertical_;
  return out;
}

void Input::restore(const Held& held) {
  reset();
  touches_ = held.touches;
  for (Touch& t : touches_) t.deltaPosition = glm::vec2(0.0f);
  mouseHeld_.insert(held.mouseButtons.begin(), held.mouseButtons.end());
  // key() ignores unknown names, so one let in here could not be released by it.
  for (const auto& k : held.keys)
    if (isKeyName(k)) keysHeld_.insert(k);
  mousePosition_ = lastMousePosition_ = held.mousePosition;
  screenSize_ = held.screenSize;
  // Keeps the range of -1 to 1 that getAxis promises, whatever the saved values are.
  horizontal_ = std::clamp(held.horizontal, -1.0f, 1.0f);
  vertical_ = std::clamp(held.vertical, -1.0f, 1.0f);
}

}  // namespace engine
