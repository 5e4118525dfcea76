/*
 * Plays a timed script of taps, drags and key presses into an Input. Events wait in a list sorted
 * by time; feed starts those that are due and carries unfinished gestures on from one call to the
 * next, so a press and its release fall in different frames. It is meant to run once per frame,
 * after Input::beginFrame. Scripts come from the chained calls or from JSON, and the JSON reader
 * goes through the same chained calls, so both meet the same checks on times and key names.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr int kPrimaryButton = 0;

// The finite test also catches NaN, which would pass the comparison with 0 and upset the time
// order of the waiting events.
void checkTime(double seconds, const char* what) {
  if (!std::isfinite(seconds) || seconds < 0.0) {
    throw std::invalid_argument(std::string(what) + " must be a number of seconds of at least 0, got " +
                                std::to_string(seconds));
  }
}

void checkKeyName(const std::string& name) {
  if (!Input::isKeyName(name)) {
    throw std::invalid_argument("unknown key name \"" + name + "\" (names are lower case, such as \"escape\", "
                                "\"left shift\", \"f1\")");
  }
}

std::string shown(const json& value) { return describeJsonValue(value, 40); }

// Being marked as not returning lets readers such as readPointer end in a call to it without a
// return value.
[[noreturn]] void failEntry(std::size_t index, const std::string& what) {
  throw std::runtime_error("input script entry " + std::to_string(index) + ": " + what);
}

glm::vec2 readPoint(const json& value, std::size_t index, const std::string& field) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
    failEntry(index, field + " must be a point [x, y] of two numbers, got " + shown(value));
  }
  return {value[0].get<float>(), value[1].get<float>()};
}

double readNumber(const json& value, std::size_t index, const std::string& field) {
  if (!value.is_number()) failEntry(index, "\"" + field + "\" must be a number, got " + shown(value));
  return value.get<double>();
}

std::string readKeyName(const json& value, std::size_t index, const std::string& field) {
  if (!value.is_string()) failEntry(index, "\"" + field + "\" must be a key name, got " + shown(value));
  return value.get<std::string>();
}

// A value that isn't a string simply compares unequal to both names and ends in the error.
Pointer readPointer(const json& value, std::size_t index) {
  if (value == "touch") return Pointer::Touch;
  if (value == "mouse") return Pointer::Mouse;
  failEntry(index, "\"pointer\" must be \"touch\" or \"mouse\", got " + shown(value));
}

void parseEntry(ScriptedInput& script, const json& entry, std::size_t index) {
  if (!entry.is_object()) failEntry(index, "expected an object, got " + shown(entry));

  static const std::vector<std::string> actions{"tap", "key", "keyDown", "keyUp", "drag"};
  std::string action;
  // Scans all fields before anything is scheduled, so a misspelt field is reported rather than
  // ignored.
  for (const auto& [field, value] : entry.items()) {
    const bool isAction = std::find(actions.begin(), actions.end(), field) != actions.end();
    if (isAction) {
      if (!action.empty()) failEntry(index, "more than one action (\"" + action + "\" and \"" + field + "\")");
      action = field;
    } else if (field != "at" && field != "pointer" && field != "duration") {
      failEntry(index, "unknown field \"" + field + "\"");
    }
  }
  if (action.empty()) failEntry(index, "no action: expected one of \"tap\", \"key\", \"keyDown\", \"keyUp\", \"drag\"");
  if (!entry.contains("at")) failEntry(index, "missing \"at\" (seconds since the start)");
  const double at = readNumber(entry["at"], index, "at");

  const bool pointerAction = action == "tap" || action == "drag";
  if (entry.contains("pointer") && !pointerAction) failEntry(index, "\"pointer\" applies only to \"tap\" and \"drag\"");
  if (entry.contains("duration") && action != "drag") failEntry(index, "\"duration\" applies only to \"drag\"");
  const Pointer pointer = entry.contains("pointer") ? readPointer(entry["pointer"], index) : Pointer::Touch;

  // The script's own checks throw invalid_argument, which knows nothing of the entry, so its
  // number is added here. Errors from failEntry are runtime_error and pass through without getting
  // the prefix twice.
  try {
    const json& value = entry[action];
    if (action == "tap") {
      script.tap(at, readPoint(value, index, "\"tap\""), pointer);
    } else if (action == "drag") {
      if (!value.is_array() || value.size() != 2) {
        failEntry(index, "\"drag\" must be [[x, y], [x, y]], got " + shown(value));
      }
      if (!entry.contains("duration")) failEntry(index, "\"drag\" needs a \"duration\" in seconds");
      script.drag(at, readPoint(value[0], index, "the start of \"drag\""),
                  readPoint(value[1], index, "the end of \"drag\""), readNumber(entry["duration"], index, "duration"),
                  pointer);
    } else if (action == "key") {
      script.key(at, readKeyName(value, index, action));
    } else if (action == "keyDown") {
      script.keyDown(at, readKeyName(value, index, action));
    } else {
      script.keyUp(at, readKeyName(value, index, action));
    }
  } catch (const std::invalid_argument& bad) {
    failEntry(index, bad.what());
  }
}

}  // namespace

ScriptedInput& ScriptedInput::tap(double atSeconds, glm::vec2 screenPoint, Pointer kind) {
  Event event;
  event.kind = Kind::Tap;
  event.at = atSeconds;
  event.pointer = kind;
  // Both ends are the same point, since the release in step uses `to`.
  event.from = event.to = screenPoint;
  return schedule(std::move(event));
}

ScriptedInput& ScriptedInput::key(double atSeconds, std::string name) {
  return schedule({.kind = Kind::Key, .at = atSeconds, .keyName = std::move(name)});
}

ScriptedInput& ScriptedInput::keyDown(double atSeconds, std::string name) {
  return schedule({.kind = Kind::KeyDown, .at = atSeconds, .keyName = std::move(name)});
}

ScriptedInput& ScriptedInput::keyUp(double atSeconds, std::string name) {
  return schedule({.kind = Kind::KeyUp, .at = atSeconds, .keyName = std::move(name)});
}

ScriptedInput& ScriptedInput::drag(double atSeconds, glm::vec2 from, glm::vec2 to, double durationSeconds,
                                   Pointer kind) {
  // Checked here because schedule looks only at the start time and the key name.
  checkTime(durationSeconds, "the duration");
  Event event;
  event.kind = Kind::Drag;
  event.at = atSeconds;
  event.pointer = kind;
  event.from = from;
  event.to = to;
  event.duration = durationSeconds;
  return schedule(std::move(event));
}

// Checks come before the insertion, so an event that is refused leaves the script as it was.
ScriptedInput& ScriptedInput::schedule(Event event) {
  checkTime(event.at, "the time");
  if (event.kind == Kind::Key || event.kind == Kind::KeyDown || event.kind == Kind::KeyUp) {
    checkKeyName(event.keyName);
  }
  // Inserts after events of the same time, so these run in the order they were added: A at 1 s, B
  // at 2 s, then C at 1 s gives A, C, B.
  const auto later = std::upper_bound(pending_.begin(), pending_.end(), event.at,
                                      [](double at, const Event& e) { return at < e.at; });
  pending_.insert(later, std::move(event));
  return *this;
}

// Running gestures advance before new ones start, so a gesture begun in this call gets its first
// step in the next one. That keeps a tap or key down for a frame even if its time is long past.
void ScriptedInput::feed(Input& input, double nowSeconds) {
  std::erase_if(active_, [](const Gesture& g) { return g.stage == Stage::Done; });
  for (Gesture& gesture : active_) step(input, gesture, nowSeconds);

  // An event is due when its time equals now. After a long frame several start together: with now
  // at 0.25, events at 0.1 and 0.2 both do.
  const auto due = std::find_if(pending_.begin(), pending_.end(), [&](const Event& e) { return e.at > nowSeconds; });
  std::vector<Event> starting(std::make_move_iterator(pending_.begin()), std::make_move_iterator(due));
  pending_.erase(pending_.begin(), due);
  for (const Event& event : starting) start(input, event);
}

// Gestures that are done stay listed until the next feed, so they are tested by stage. A keyDown
// leaves nothing active, so a script can finish with that key still held.
bool ScriptedInput::finished() const {
  return pending_.empty() &&
         std::all_of(active_.begin(), active_.end(), [](const Gesture& g) { return g.stage == Stage::Done; });
}

void ScriptedInput::start(Input& input, const Event& event) {
  switch (event.kind) {
    case Kind::KeyDown:
      input.key(event.keyName, true);
      return;
    case Kind::KeyUp:
      input.key(event.keyName, false);
      return;
    case Kind::Key:
      input.key(event.keyName, true);
      // No finger is involved, so the id stays 0; the next feed releases the key.
      active_.push_back({event, 0, Stage::Releasing});
      return;
    case Kind::Tap:
    case Kind::Drag: {
      Gesture gesture{event, 0, event.kind == Kind::Drag ? Stage::Moving : Stage::Releasing};
      if (event.pointer == Pointer::Touch) {
        gesture.fingerId = freeFingerId();
        input.touchDown(gesture.fingerId, event.from);
      } else {
        // Moves first, so the press happens at the starting point.
        input.mouseMove(event.from);
        input.mouseButton(kPrimaryButton, true);
      }
      active_.push_back(std::move(gesture));
      return;
    }
  }
}

void ScriptedInput::step(Input& input, Gesture& gesture, double nowSeconds) {
  const Event& event = gesture.event;
  if (gesture.stage == Stage::Moving) {
    // A duration of 0 jumps straight to the end and avoids dividing by zero. A drag from x 0 to x
    // 100 starting at 1 s and lasting 2 s has t = 0.25 at 1.5 s, which gives x 25.
    const double t = event.duration > 0.0 ? std::clamp((nowSeconds - event.at) / event.duration, 0.0, 1.0) : 1.0;
    const glm::vec2 point = glm::mix(event.from, event.to, static_cast<float>(t));
    if (event.pointer == Pointer::Touch) {
      input.touchMove(gesture.fingerId, point);
    } else {
      input.mouseMove(point);
    }
    // Reaching the end only moves the pointer. The release waits for the next feed, so the end
    // point is seen while still pressed.
    if (t >= 1.0) gesture.stage = Stage::Releasing;
    return;
  }
  if (gesture.stage != Stage::Releasing) return;
  if (event.kind == Kind::Key) {
    input.key(event.keyName, false);
  } else if (event.pointer == Pointer::Touch) {
    input.touchUp(gesture.fingerId, event.to);
    // The id is free for gestures that start later in this same feed. Input then holds an Ended
    // and a Began touch with one id, which it can tell apart.
    releaseFingerId(gesture.fingerId);
  } else {
    // Another mouse gesture may have moved the shared pointer meanwhile, so it is put back before
    // the release.
    input.mouseMove(event.to);
    input.mouseButton(kPrimaryButton, false);
  }
  gesture.stage = Stage::Done;
}

int ScriptedInput::freeFingerId() {
  // The lowest id no finger down holds, as a touch screen numbers its fingers.
  if (releasedFingers_.empty()) return nextFingerId_++;
  // With std::greater the heap keeps its smallest id on top, and pop_heap moves that to the back.
  // If 0, 1 and 2 were handed out and 2 and 0 came back, the next finger gets 0. A new number is
  // used only when no returned id is left.
  std::pop_heap(releasedFingers_.begin(), releasedFingers_.end(), std::greater<>());
  const int id = releasedFingers_.back();
  releasedFingers_.pop_back();
  return id;
}

void ScriptedInput::releaseFingerId(int id) {
  releasedFingers_.push_back(id);
  std::push_heap(releasedFingers_.begin(), releasedFingers_.end(), std::greater<>());
}

// One bad entry throws and no script is returned; entries are numbered from 0 in the messages.
ScriptedInput ScriptedInput::fromJson(const json& script) {
  if (!script.is_array()) {
    throw std::runtime_error(std::string("input script: expected an array of entries, got ") + script.type_name());
  }
  ScriptedInput result;
  for (std::size_t index = 0; index < script.size(); ++index) parseEntry(result, script[index], index);
  return result;
}

ScriptedInput ScriptedInput::loadFile(const std::filesystem::path& path) {
  std::error_code ec;
  // The error code form doesn't throw on a missing path, which is left to the open check below.
  if (std::filesystem::is_directory(path, ec)) throw std::runtime_error(path.string() + ": the input script is a folder");
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error(path.string() + ": cannot open the input script");
  std::ostringstream text;
  text << file.rdbuf();
  if (!file && !file.eof()) throw std::runtime_error(path.string() + ": cannot read the input script");
  // Stays outside the try block because its label already carries the path, while errors from
  // fromJson know only the entry.
  const json script = parseJsonText(text.str(), path.string() + ": the input script");
  try {
    return fromJson(script);
  } catch (const std::runtime_error& bad) {
    throw std::runtime_error(path.string() + ": " + bad.what());
  }
}

}  // namespace engine
