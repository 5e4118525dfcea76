/*
 * Plays timed taps, drags and key presses into an Input and checks what a game would read in each
 * frame. The fixture's runFrame opens a frame, feeds the script the current time and then advances
 * the clock, so an event arrives in the first frame whose time has reached it. Presses and their
 * releases fall in separate frames, which lets both be observed. The later tests build scripts
 * from JSON and files, and check that bad ones are refused with a message naming the entry or the
 * file.
 */
#include "engine/input/ScriptedInput.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using testing::HasSubstr;

// Frames a quarter of a second apart, at 0, 0.25, 0.5 ...
class ScriptedInputTest : public testing::Test {
 protected:
  // A quarter is exact in binary, so the summed clock hits 0.25, 0.5 and 0.75 without rounding,
  // and events set for those times are due in exactly that frame.
  static constexpr double kFrame = 0.25;

  // The order matters: feeding before beginFrame would put the events in the previous frame, and
  // advancing the clock first would skip time 0.
  void runFrame() {
    input.beginFrame(static_cast<float>(kFrame));
    script.feed(input, now);
    now += kFrame;
  }

  Input input;
  ScriptedInput script;
  double now = 0.0;
};

TEST_F(ScriptedInputTest, TouchTapArrivesOnTheFirstFrameDueAndEndsOnTheNext) {
  // 0.6 falls between the frames at 0.5 and 0.75, so the touch begins in the fourth frame, index
  // 3, and ends in the fifth.
  script.tap(0.6, {640, 360});
  bool mousePressed = false;
  std::vector<std::vector<TouchPhase>> phases;
  for (int frame = 0; frame < 6; ++frame) {
    runFrame();
    // Gathered over all the frames, so a mouse press in any one of them is caught after the loop.
    mousePressed = mousePressed || input.getMouseButton(0) || input.getMouseButtonDown(0);
    std::vector<TouchPhase> seen;
    for (const Touch& touch : input.touches()) {
      seen.push_back(touch.phase);
      EXPECT_EQ(touch.position, glm::vec2(640, 360));
    }
    phases.push_back(seen);
  }
  using P = TouchPhase;
  EXPECT_EQ(phases, (std::vector<std::vector<P>>{{}, {}, {}, {P::Began}, {P::Ended}, {}}));
  EXPECT_FALSE(mousePressed) << "a touch tap must not press the mouse";
  EXPECT_EQ(input.mousePosition(), glm::vec2(0));
  EXPECT_TRUE(script.finished());
}

TEST_F(ScriptedInputTest, MouseTapMovesThePointerThenClicksOverTwoFrames) {
  script.tap(0.25, {30, 40}, Pointer::Mouse);
  runFrame();
  EXPECT_FALSE(input.getMouseButton(0));
  runFrame();
  EXPECT_EQ(input.mousePosition(), glm::vec2(30, 40));
  EXPECT_TRUE(input.getMouseButtonDown(0));
  EXPECT_TRUE(input.getMouseButton(0));
  EXPECT_EQ(input.touchCount(), 0);
  // The press has been sent but its release is still waiting, so the script is not finished yet.
  EXPECT_FALSE(script.finished());
  runFrame();
  EXPECT_TRUE(input.getMouseButtonUp(0));
  EXPECT_FALSE(input.getMouseButton(0));
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_TRUE(script.finished());
}

TEST_F(ScriptedInputTest, KeyPressReleasesOnTheNextFrameAndHeldKeysStayUntilReleased) {
  // key() is a press plus a release one frame later, while keyDown() holds until a matching
  // keyUp(). Here escape goes up in the same frame as w goes down, and w goes up in the fourth
  // frame, at 0.75.
  script.key(0, "escape").keyDown(0.25, "w").keyUp(0.75, "w");
  runFrame();
  EXPECT_TRUE(input.getKeyDown("escape"));
  runFrame();
  EXPECT_TRUE(input.getKeyUp("escape"));
  EXPECT_TRUE(input.getKeyDown("w"));
  runFrame();
  EXPECT_TRUE(input.getKey("w"));
  EXPECT_FALSE(input.getKey("escape"));
  runFrame();
  EXPECT_TRUE(input.getKeyUp("w"));
  EXPECT_TRUE(script.finished());
}

TEST_F(ScriptedInputTest, EventsDueInOneFrameArriveInTimeOrderThenScheduleOrder) {
  // All four events are due in the frame at 0.25. Played in the order written, the release of a
  // would come before its press and leave the key held. For b both times are equal, so the order
  // written decides.
  script.keyUp(0.2, "a").keyDown(0.1, "a");  // scheduled out of time order
  script.keyDown(0.2, "b").keyUp(0.2, "b");
  runFrame();
  runFrame();
  EXPECT_TRUE(input.getKeyDown("a"));
  EXPECT_TRUE(input.getKeyUp("a"));
  EXPECT_FALSE(input.getKey("a"));
  EXPECT_TRUE(input.getKeyDown("b"));
  EXPECT_FALSE(input.getKey("b"));
}

// The first two taps end in the frame at 0.25 and leave at the start of the frame at 0.5, so the
// third can take finger 0 again.
TEST_F(ScriptedInputTest, OverlappingTouchesGetTheirOwnFingersAndFreedFingersAreReused) {
  script.tap(0, {1, 1}).tap(0, {2, 2}).tap(0.5, {3, 3});
  runFrame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.getTouch(0).fingerId, 0);
  EXPECT_EQ(input.getTouch(1).fingerId, 1);
  runFrame();
  runFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0).fingerId, 0);
  EXPECT_EQ(input.getTouch(0).position, glm::vec2(3, 3));
}

TEST_F(ScriptedInputTest, ThousandsOfSimultaneousTapsGetDistinctFingersThenFreeThemAll) {
  constexpr int kTaps = 8000;
  for (int i = 0; i < kTaps; ++i) script.tap(0, {static_cast<float>(i), 0});
  script.tap(0.5, {1, 1});
  runFrame();
  ASSERT_EQ(input.touchCount(), kTaps);
  std::vector<bool> seen(kTaps, false);
  for (int i = 0; i < kTaps; ++i) {
    const int id = input.getTouch(i).fingerId;
    // 8000 ids that are all in range and all different must be exactly 0 to 7999, with no gaps.
    // The assertion stops the test before a bad id is used as an index below.
    ASSERT_TRUE(id >= 0 && id < kTaps && !seen[id]) << id;
    seen[id] = true;
  }
  runFrame();
  runFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0).fingerId, 0);
}

TEST_F(ScriptedInputTest, TouchDragMovesEveryFrameAndEndsAtItsTarget) {
  script.drag(0, {0, 0}, {100, 0}, 0.5);
  struct Seen {
    TouchPhase phase;
    glm::vec2 position;
    glm::vec2 delta;
  };
  // The position follows the elapsed share of the duration: at 0.25 of 0.5 s it is halfway, x =
  // 50. The target is reached as a Moved frame, and the release comes one frame later with no
  // movement of its own.
  const std::vector<Seen> expected{
      {TouchPhase::Began, {0, 0}, {0, 0}},
      {TouchPhase::Moved, {50, 0}, {50, 0}},
      {TouchPhase::Moved, {100, 0}, {50, 0}},
      {TouchPhase::Ended, {100, 0}, {0, 0}},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    runFrame();
    // Checked first, since getTouch(0) on an empty list would return the default touch and hide
    // the reason for a failure.
    ASSERT_EQ(input.touchCount(), 1) << "frame " << i;
    EXPECT_EQ(input.getTouch(0).phase, expected[i].phase) << "frame " << i;
    EXPECT_EQ(input.getTouch(0).position, expected[i].position) << "frame " << i;
    EXPECT_EQ(input.getTouch(0).deltaPosition, expected[i].delta) << "frame " << i;
  }
  runFrame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_TRUE(script.finished());
}

TEST_F(ScriptedInputTest, MouseDragHoldsThePrimaryButtonAlongTheWay) {
  script.drag(0, {0, 0}, {0, 40}, 0.25, Pointer::Mouse);
  runFrame();
  EXPECT_TRUE(input.getMouseButtonDown(0));
  runFrame();
  EXPECT_TRUE(input.getMouseButton(0));
  // The drag lasts one frame, so the whole 40 units arrive at once, and the axis reads a tenth of
  // them.
  EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), 4.0f);
  runFrame();
  EXPECT_TRUE(input.getMouseButtonUp(0));
  EXPECT_EQ(input.mousePosition(), glm::vec2(0, 40));
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(ScriptedInputTest, ScriptFromJsonPlaysLikeOneBuiltInCode) {
  // The key entry is due first although it is listed second, so entries need not be sorted by
  // time.
  script = ScriptedInput::fromJson(nlohmann::json::parse(R"([
    {"at": 0.25, "tap": [10, 20], "pointer": "mouse"},
    {"at": 0, "key": "space"},
    {"at": 0.5, "drag": [[0, 0], [8, 8]], "duration": 0, "pointer": "touch"}
  ])"));
  runFrame();
  EXPECT_TRUE(input.getKeyDown("space"));
  runFrame();
  EXPECT_TRUE(input.getMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), glm::vec2(10, 20));
  runFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
  // A drag of duration 0 still takes three frames: down at 0.5, at the target in the next, up in
  // the one after.
  runFrame();
  EXPECT_EQ(input.getTouch(0).position, glm::vec2(8, 8));
  runFrame();
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(script.finished());
}

TEST(ScriptedInputJson, BadScriptsNameTheEntryAndWhatIsWrong) {
  // Both entry and problem must occur somewhere in the message. The rest of its wording is free.
  struct Case {
    const char* script;
    const char* entry;
    const char* problem;
  };
  // Entries are counted from 0. The third row puts a valid entry first, so it also shows that the
  // index follows the faulty one.
  const std::vector<Case> cases{
      {R"({"at": 1, "key": "a"})", "input script", "expected an array"},
      {R"([7])", "entry 0", "expected an object"},
      {R"([{"at": 1, "key": "a"}, {"tap": [1, 2]}])", "entry 1", "missing \"at\""},
      {R"([{"at": "soon", "key": "a"}])", "entry 0", "\"at\" must be a number"},
      {R"([{"at": -1, "key": "a"}])", "entry 0", "at least 0"},
      {R"([{"at": 1}])", "entry 0", "no action"},
      {R"([{"at": 1, "tapp": [1, 2]}])", "entry 0", "unknown field \"tapp\""},
      {R"([{"at": 1, "tap": [1, 2], "key": "a"}])", "entry 0", "more than one action"},
      {R"([{"at": 1, "tap": [1]}])", "entry 0", "[x, y]"},
      {R"([{"at": 1, "tap": ["1", 2]}])", "entry 0", "[x, y]"},
      {R"([{"at": 1, "tap": [1, 2], "pointer": "pen"}])", "entry 0", "\"pointer\" must be \"touch\" or \"mouse\""},
      {R"([{"at": 1, "key": "a", "pointer": "mouse"}])", "entry 0", "\"pointer\" applies only"},
      {R"([{"at": 1, "key": "Escape"}])", "entry 0", "unknown key name \"Escape\""},
      {R"([{"at": 1, "keyDown": 5}])", "entry 0", "\"keyDown\" must be a key name"},
      {R"([{"at": 1, "drag": [[0, 0], [1, 1]]}])", "entry 0", "needs a \"duration\""},
      {R"([{"at": 1, "drag": [[0, 0]], "duration": 1}])", "entry 0", "[[x, y], [x, y]]"},
      {R"([{"at": 1, "drag": [[0, 0], [1, 1]], "duration": -2}])", "entry 0", "duration"},
  };
  for (const Case& c : cases) {
    try {
      // Only std::runtime_error is caught below. The JSON library's own exceptions do not derive
      // from it, so one escaping from fromJson would fail the test instead of passing as a proper
      // message.
      ScriptedInput::fromJson(nlohmann::json::parse(c.script));
      ADD_FAILURE() << "accepted " << c.script;
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.entry)) << c.script;
      EXPECT_THAT(error.what(), HasSubstr(c.problem)) << c.script;
    }
  }
}

// Calls from code throw std::invalid_argument, which is not a std::runtime_error, so a handler
// written for bad script files does not catch them.
TEST(ScriptedInputJson, CodeBuiltScriptsRejectBadValues) {
  ScriptedInput script;
  EXPECT_THROW(script.key(1, "Escape"), std::invalid_argument);
  EXPECT_THROW(script.tap(-0.5, {0, 0}), std::invalid_argument);
  EXPECT_THROW(script.drag(0, {0, 0}, {1, 1}, -1), std::invalid_argument);
  // The refused calls have queued nothing, not even the first half of an action.
  EXPECT_TRUE(script.finished());
}

TEST(ScriptedInputJson, FileErrorsNameTheFile) {
  const std::string dir = testing::TempDir();
  const std::string bad = dir + "garrison_bad_input_script.json";
  const std::string broken = dir + "garrison_broken_input_script.json";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before loadFile opens it.
  std::ofstream(bad) << R"([{"at": 0, "tap": [1, 2]}, {"at": 1, "key": "nope"}])";
  std::ofstream(broken) << R"([{"at": 0, )";

  const auto messageOf = [](const std::string& path) -> std::string {
    try {
      ScriptedInput::loadFile(path);
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    // A file that is wrongly accepted yields this text, so the checks below fail with a readable
    // message.
    return "no error";
  };
  EXPECT_THAT(messageOf(bad), HasSubstr(bad));
  EXPECT_THAT(messageOf(bad), HasSubstr("entry 1: unknown key name \"nope\""));
  EXPECT_THAT(messageOf(broken), HasSubstr(broken));
  EXPECT_THAT(messageOf(broken), HasSubstr("not valid JSON"));
  EXPECT_THAT(messageOf(dir + "garrison_missing_input_script.json"), HasSubstr("cannot open"));
}

}  // namespace
}  // namespace engine
