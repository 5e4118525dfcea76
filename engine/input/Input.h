#pragma once
// The input model of one frame: touches, mouse, wheel, keys and the two axes. Front ends (the SDL window,
// the scripted source of tests and headless runs) feed it; behaviours read it.
// Screen positions are in pixels with the origin at the bottom left.
// A touch is reported for at least one frame: one that goes down and up between two beginFrame calls is
// seen in that frame in phase Ended with tapCount 1, and one that goes down and moves keeps phase Began
// for that frame (its deltaPosition holds the movement).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One call that fed an Input, as a replay keeps it: enough to make the same call again.
struct InputEvent {
  enum class Kind : std::uint8_t { BeginFrame, TouchDown, TouchMove, TouchUp, TouchCancel, MouseMove,
                                   MouseButton, MouseWheel, Key, ScreenSize };
  Kind kind = Kind::BeginFrame;
  /// Finger id (touches), button (mouse), 1/0 for down/up (keys: see `down`).
  int id = 0;
  bool down = false;
  /// Position or size in pixels; x holds the frame's real seconds for BeginFrame.
  glm::vec2 value{0.0f};
  double seconds = 0.0;
  std::string key;
};

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};
  /// Movement since the last frame, in pixels.
  glm::vec2 deltaPosition{0.0f};
  /// Real seconds since the touch last changed.
  float deltaTime = 0.0f;
  int tapCount = 1;
};

class Input {
 public:
  // Reading (behaviours).
  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// Touch `index` of this frame (0 ≤ index < touchCount()); a default touch when out of range.
  const Touch& getTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }

  /// Mouse buttons: 0 primary, 1 secondary, 2 middle.
  bool getMouseButton(int button) const;
  bool getMouseButtonDown(int button) const;
  bool getMouseButtonUp(int button) const;
  glm::vec2 mousePosition() const { return mousePosition_; }
  /// Wheel movement this frame (y positive away from the user).
  glm::vec2 mouseScrollDelta() const { return scroll_; }
  bool mousePresent() const { return mousePresent_; }
  /// The device is played by touch first (a phone or tablet), as the front end says; false on desktops.
  bool touchIsMainInput() const { return touchIsMainInput_; }
  void setTouchIsMainInput(bool touch) { touchIsMainInput_ = touch; }

  /// Keys by name: "a".."z", "0".."9", "space", "escape", "return", "tab", "backspace", "up", "down",
  /// "left", "right", "left shift", "right shift", "left ctrl", "right ctrl", "period", "f1".."f12".
  bool getKey(std::string_view name) const;
  bool getKeyDown(std::string_view name) const;
  bool getKeyUp(std::string_view name) const;
  bool anyKey() const { return !keysHeld_.empty() || !mouseHeld_.empty(); }
  bool anyKeyDown() const { return !keysDown_.empty() || !mouseDown_.empty(); }
  /// Whether `name` is one of the key names listed at getKey.
  static bool isKeyName(std::string_view name);

  /// "Horizontal" (a/d, left/right) and "Vertical" (s/w, down/up) in [-1, 1], smoothed over time: each
  /// beginFrame moves them 3 units per second toward the raw value of the keys held at the end of the
  /// previous frame (toward 0 when none is held; from 0 when the direction reverses); other names read 0. "Mouse X"/"Mouse Y" give the pointer movement this frame scaled by 0.1.
  float getAxis(std::string_view name) const;
  /// The same without smoothing: -1, 0 or 1 for the key axes; "Mouse X"/"Mouse Y" read as with getAxis.
  float getAxisRaw(std::string_view name) const;

  /// Screen size in pixels, as the front end reports it.
  glm::vec2 screenSize() const { return screenSize_; }

  // Feeding (front ends). Call beginFrame once per frame before feeding that frame's events.
  /// Ages last frame's state: Began becomes Stationary, Ended/Canceled touches leave, down/up flags clear.
  void beginFrame(float realDeltaSeconds);
  void touchDown(int fingerId, glm::vec2 position);
  void touchMove(int fingerId, glm::vec2 position);
  void touchUp(int fingerId, glm::vec2 position);
  void touchCancel(int fingerId);
  void mouseMove(glm::vec2 position);
  void mouseButton(int button, bool down);
  void mouseWheel(glm::vec2 delta);
  /// A key by its name (as listed at getKey), pressed or released.
  void key(std::string_view name, bool down);
  void setScreenSize(glm::vec2 size);
  /// Releases everything held (focus lost, scene tests).
  void reset();

  // Recording and playing back.
  /// Every feeding call from now on is also appended to `log` (nullptr stops it).
  void captureInto(std::vector<InputEvent>* log) { capture_ = log; }
  /// Makes the call `event` describes.
  void apply(const InputEvent& event);
  /// What is held and where the pointer is: the part of the input that carries from one frame to the next.
  struct Held {
    std::vector<Touch> touches;
    std::vector<int> mouseButtons;
    std::vector<std::string> keys;
    glm::vec2 mousePosition{0.0f};
    glm::vec2 screenSize{1280.0f, 720.0f};
    float horizontal = 0.0f;
    float vertical = 0.0f;
  };
  Held held() const;
  /// Starts from `held`, as if it had been fed (nothing went down or up this frame).
  void restore(const Held& held);

 private:
  /// The latest touch of `fingerId` that has neither ended nor been canceled.
  Touch* findLiveTouch(int fingerId);

  std::vector<Touch> touches_;
  std::unordered_set<int> mouseHeld_, mouseDown_, mouseUp_;
  std::unordered_set<std::string> keysHeld_, keysDown_, keysUp_;
  glm::vec2 mousePosition_{0.0f};
  glm::vec2 lastMousePosition_{0.0f};
  glm::vec2 mouseDelta_{0.0f};
  glm::vec2 scroll_{0.0f};
  glm::vec2 screenSize_{1280.0f, 720.0f};
  std::vector<InputEvent>* capture_ = nullptr;
  bool mousePresent_ = true;
  bool touchIsMainInput_ = false;
  float horizontal_ = 0.0f;
  float vertical_ = 0.0f;
};

}  // namespace engine
