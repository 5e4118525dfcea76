#pragma once
// A timeline of input events that feeds an Input as time passes: the input of tests and headless runs.
// Times are real seconds since the run started. Build one in code or from a JSON array such as
//   [{"at": 1.5, "tap": [640, 360], "pointer": "mouse"},
//    {"at": 2, "key": "escape"}, {"at": 2.5, "keyDown": "w"}, {"at": 3, "keyUp": "w"},
//    {"at": 4, "drag": [[100, 100], [400, 300]], "duration": 0.5, "pointer": "touch"}]
// where "pointer" is optional ("touch" by default).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/input/Input.h"

namespace engine {

enum class Pointer { Touch, Mouse };

class ScriptedInput {
 public:
  /// A touch down and up one frame later, or a primary click (pointer moved there, down, up next frame).
  /// The scheduling methods throw std::invalid_argument on a negative or non-finite time, a negative
  /// duration or an unknown key name.
  ScriptedInput& tap(double atSeconds, glm::vec2 screenPoint, Pointer kind = Pointer::Touch);
  /// Press, then release on the next frame.
  ScriptedInput& key(double atSeconds, std::string name);
  ScriptedInput& keyDown(double atSeconds, std::string name);
  ScriptedInput& keyUp(double atSeconds, std::string name);
  /// Down at `from` at the given time, moved along the line on every frame until `durationSeconds` have
  /// passed and it reaches `to`, released there on the frame after.
  ScriptedInput& drag(double atSeconds, glm::vec2 from, glm::vec2 to, double durationSeconds,
                      Pointer kind = Pointer::Touch);

  /// Call once per frame, after input.beginFrame(dt). First carries gestures already under way one step
  /// further, then starts every event due by `nowSeconds`, in time order (ties in the order scheduled).
  void feed(Input& input, double nowSeconds);
  /// Every event has been delivered to the end (the release of the last press included).
  bool finished() const;

  /// Throws std::runtime_error naming the entry (counting from 0) and what is wrong with it.
  static ScriptedInput fromJson(const nlohmann::json& script);
  /// As fromJson, with the file's path in front of the message; also throws when the file cannot be read
  /// or is not JSON.
  static ScriptedInput loadFile(const std::filesystem::path& path);

 private:
  enum class Kind { Tap, Key, KeyDown, KeyUp, Drag };
  struct Event {
    Kind kind = Kind::Tap;
    double at = 0.0;
    Pointer pointer = Pointer::Touch;
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
    double duration = 0.0;
    std::string keyName;
  };
  enum class Stage { Moving, Releasing, Done };
  struct Gesture {
    Event event;
    int fingerId = 0;
    Stage stage = Stage::Releasing;
  };

  ScriptedInput& schedule(Event event);
  void start(Input& input, const Event& event);
  void step(Input& input, Gesture& gesture, double nowSeconds);
  int freeFingerId();
  void releaseFingerId(int id);

  std::vector<Event> pending_;  // sorted by time, ties in scheduling order
  std::vector<Gesture> active_;
  // Finger ids: every id below nextFingerId_ is either held by an active touch or in releasedFingers_
  // (a min-heap), so a free id is found in logarithmic time however many fingers are down.
  std::vector<int> releasedFingers_;
  int nextFingerId_ = 0;
};

}  // namespace engine
