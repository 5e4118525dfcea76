/*
 * Checks how raw touch, mouse, key and wheel events become state that is read once per frame. Most
 * tests call beginFrame(dt) first, then feed events, then read the result in the same frame. The
 * next beginFrame drops ended touches, clears press and release edges and zeroes per-frame deltas,
 * while held keys and buttons and the pointer position carry over. It also advances the smoothed
 * axes from the keys held at that moment, so a key press reaches getAxis one frame later than
 * getAxisRaw.
 */
#include "engine/input/Input.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// GoogleTest builds a new fixture for each test, so no held key or live touch leaks from one test
// into the next.
class InputTest : public testing::Test {
 protected:
  Input input;
};

TEST_F(InputTest, TouchGoesThroughBeganStationaryMovedEndedThenLeaves) {
  input.beginFrame(0.1f);
  input.touchDown(3, {10, 20});
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0).fingerId, 3);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.getTouch(0).position, glm::vec2(10, 20));

  // With no event for the finger, a new frame alone turns Began into Stationary.
  input.beginFrame(0.1f);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(0));

  input.beginFrame(0.1f);
  // Two moves in one frame add up: (10, 20) to (15, 20) to (15, 28) gives a delta of (5, 8),
  // measured from where the frame started and not from the previous event.
  input.touchMove(3, {15, 20});
  input.touchMove(3, {15, 28});
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(5, 8));
  EXPECT_EQ(input.getTouch(0).position, glm::vec2(15, 28));
  EXPECT_FLOAT_EQ(input.getTouch(0).deltaTime, 0.2f) << "two frames since it began";

  // The time since the last change restarts after the frame of the move, so it reads 0.1 here and
  // not 0.3.
  input.beginFrame(0.1f);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(0));
  EXPECT_FLOAT_EQ(input.getTouch(0).deltaTime, 0.1f) << "one frame since it moved";

  input.beginFrame(0.1f);
  // The lift carries its own position, and the touch stays readable for the rest of this frame. It
  // leaves at the next beginFrame.
  input.touchUp(3, {16, 30});
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.getTouch(0).position, glm::vec2(16, 30));

  input.beginFrame(0.1f);
  EXPECT_EQ(input.touchCount(), 0);
}

// A tap shorter than a frame is not lost, but its Began phase is overwritten before anyone can
// read it. Code that reacts only to Began would miss such a tap.
TEST_F(InputTest, TouchDownAndUpInOneFrameIsSeenAsEndedThatFrame) {
  input.beginFrame(0.1f);
  input.touchDown(0, {100, 100});
  input.touchUp(0, {102, 101});
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.getTouch(0).tapCount, 1);
  EXPECT_EQ(input.getTouch(0).position, glm::vec2(102, 101));

  input.beginFrame(0.1f);
  EXPECT_EQ(input.touchCount(), 0);
}

// Began takes precedence over Moved within the first frame, yet the movement still shows in
// deltaPosition.
TEST_F(InputTest, TouchMovedInTheFrameItBeganStillReadsBegan) {
  input.beginFrame(0.1f);
  input.touchDown(0, {0, 0});
  input.touchMove(0, {4, 0});
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(4, 0));
}

TEST_F(InputTest, CanceledTouchIsSeenOnceThenLeavesAndOtherFingersStay) {
  input.beginFrame(0.1f);
  input.touchDown(0, {0, 0});
  input.touchDown(1, {50, 50});
  input.beginFrame(0.1f);
  input.touchCancel(0);
  input.touchMove(7, {1, 1});  // a finger that never went down
  input.touchUp(7, {1, 1});
  // The count of 2 shows that the events for finger 7 did not create a touch.
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Stationary);

  input.beginFrame(0.1f);
  ASSERT_EQ(input.touchCount(), 1);
  // Finger 1 has moved from index 1 to index 0, so an index identifies a touch only within one
  // frame. Follow a finger across frames by its fingerId.
  EXPECT_EQ(input.getTouch(0).fingerId, 1);
}

TEST_F(InputTest, TouchOutOfRangeReadsTheDefaultTouch) {
  input.touchDown(5, {9, 9});
  // One touch is down, so 1 is the first index past the end. The real touch has id 5 and position
  // (9, 9), which keeps it distinct from the default values expected here.
  for (int index : {-1, 1, 100}) {
    const Touch& touch = input.getTouch(index);
    EXPECT_EQ(touch.fingerId, 0) << index;
    EXPECT_EQ(touch.position, glm::vec2(0)) << index;
  }
}

TEST_F(InputTest, MouseButtonEdgesLastOneFrame) {
  input.beginFrame(0.1f);
  input.mouseButton(0, true);
  EXPECT_TRUE(input.getMouseButtonDown(0));
  EXPECT_TRUE(input.getMouseButton(0));
  EXPECT_FALSE(input.getMouseButton(1));
  // Mouse buttons count towards anyKeyDown and anyKey as well as keyboard keys.
  EXPECT_TRUE(input.anyKeyDown());

  input.beginFrame(0.1f);
  input.mouseButton(0, true);  // a repeated press is not a new edge
  EXPECT_FALSE(input.getMouseButtonDown(0));
  EXPECT_TRUE(input.getMouseButton(0));
  EXPECT_TRUE(input.anyKey());

  input.beginFrame(0.1f);
  input.mouseButton(0, false);
  EXPECT_TRUE(input.getMouseButtonUp(0));
  EXPECT_FALSE(input.getMouseButton(0));

  input.beginFrame(0.1f);
  EXPECT_FALSE(input.getMouseButtonUp(0));
  EXPECT_FALSE(input.anyKey());
}

// Edges are kept apart from the held state, so a click that fits inside one frame reports down and
// up together while the button reads as not held.
TEST_F(InputTest, MousePressAndReleaseInOneFrameReportsBothEdgesNotHeld) {
  input.beginFrame(0.1f);
  input.mouseButton(1, true);
  input.mouseButton(1, false);
  EXPECT_TRUE(input.getMouseButtonDown(1));
  EXPECT_TRUE(input.getMouseButtonUp(1));
  EXPECT_FALSE(input.getMouseButton(1));
}

TEST_F(InputTest, WheelAndPointerMovementCountForOneFrame) {
  input.beginFrame(0.1f);
  // This first move sets a known starting point, so the next frame's movement is counted from
  // (100, 100).
  input.mouseMove({100, 100});
  input.beginFrame(0.1f);
  input.mouseMove({120, 90});
  input.mouseMove({130, 80});
  input.mouseWheel({0, 1});
  input.mouseWheel({0, 2});
  EXPECT_EQ(input.mousePosition(), glm::vec2(130, 80));
  // The axes read a tenth of the pointer's movement: x goes from 100 to 130, giving 3, and y from
  // 100 to 80, giving -2. Wheel steps are summed unscaled, 1 + 2 = 3.
  EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), -2.0f);
  EXPECT_EQ(input.mouseScrollDelta(), glm::vec2(0, 3));

  input.beginFrame(0.1f);
  EXPECT_EQ(input.getAxis("Mouse X"), 0.0f);
  EXPECT_EQ(input.mouseScrollDelta(), glm::vec2(0));
  EXPECT_EQ(input.mousePosition(), glm::vec2(130, 80));
}

TEST_F(InputTest, KeyReportsDownThenHeldThenUp) {
  input.beginFrame(0.1f);
  input.key("left shift", true);
  EXPECT_TRUE(input.getKeyDown("left shift"));
  EXPECT_TRUE(input.getKey("left shift"));
  EXPECT_FALSE(input.getKey("right shift"));

  input.beginFrame(0.1f);
  input.key("left shift", true);  // key repeat
  EXPECT_FALSE(input.getKeyDown("left shift"));
  EXPECT_TRUE(input.getKey("left shift"));

  input.beginFrame(0.1f);
  input.key("left shift", false);
  EXPECT_TRUE(input.getKeyUp("left shift"));
  EXPECT_FALSE(input.getKey("left shift"));

  input.beginFrame(0.1f);
  EXPECT_FALSE(input.getKeyUp("left shift"));
}

// Key names are case sensitive, and an unknown one is ignored without an error. ScriptedInput is
// stricter and throws for the same name.
TEST_F(InputTest, UnknownKeyNamesReadFalse) {
  input.key("Escape", true);
  input.key("hyper", true);
  EXPECT_FALSE(input.getKey("Escape"));
  EXPECT_FALSE(input.getKeyDown("hyper"));
  EXPECT_FALSE(input.anyKey());
  EXPECT_TRUE(Input::isKeyName("f12"));
  EXPECT_FALSE(Input::isKeyName("f13"));
}

TEST_F(InputTest, RawAxesFollowTheKeysHeld) {
  struct Case {
    std::vector<std::string> held;
    float horizontal;
    float vertical;
  };
  // Opposite directions cancel to 0, also when one comes from a letter and the other from an arrow
  // key.
  const std::vector<Case> cases{
      {{}, 0, 0},           {{"a"}, -1, 0},      {{"left"}, -1, 0}, {{"d"}, 1, 0},
      {{"right"}, 1, 0},    {{"a", "d"}, 0, 0},  {{"left", "d"}, 0, 0},
      {{"w"}, 0, 1},        {{"up"}, 0, 1},      {{"s"}, 0, -1},    {{"down"}, 0, -1},
      {{"a", "w"}, -1, 1},  {{"right", "down"}, 1, -1},
  };
  for (const Case& c : cases) {
    // A new Input for each row keeps the keys of earlier rows from adding to this one. No
    // beginFrame is needed, since the raw axis follows the held keys at once.
    Input fresh;
    for (const std::string& name : c.held) fresh.key(name, true);
    const std::string label = testing::PrintToString(c.held);
    EXPECT_EQ(fresh.getAxisRaw("Horizontal"), c.horizontal) << label;
    EXPECT_EQ(fresh.getAxisRaw("Vertical"), c.vertical) << label;
    EXPECT_EQ(fresh.getAxisRaw("Sideways"), 0.0f) << label;
  }
}

TEST_F(InputTest, SmoothedAxisMovesThreeUnitsPerSecondAndSnapsOnReversal) {
  // Each row: the frame begins after `dt`, the axis then reads `expected`, and `held` is held during it.
  struct Row {
    float dt;
    float expected;
    const char* held;
  };
  // At 3 units per second a 0.1 s frame moves the axis by 0.3. From 0.9 it would reach 1.2 and is
  // capped at 1. Reversing at 0.4 gives 0 - 0.3 = -0.3, not 0.1. The last row could move 1.5 but
  // stops at 0.
  const std::vector<Row> rows{
      {0.1f, 0.0f, "d"},   // the keys of a frame count from the next one
      {0.1f, 0.3f, "d"},  {0.1f, 0.6f, "d"}, {0.1f, 0.9f, "d"},
      {0.1f, 1.0f, ""},    // capped at 1
      {0.1f, 0.7f, ""},   {0.1f, 0.4f, "a"},
      {0.1f, -0.3f, "a"},  // reversing starts again from 0
      {0.2f, -0.9f, ""},
      {0.5f, 0.0f, ""},    // rests at 0 without overshooting
  };
  std::string heldBefore;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    input.beginFrame(rows[i].dt);
    // Read before the keys change, because this value comes from the keys of the previous row. The
    // tolerance absorbs rounding from repeated float steps.
    EXPECT_NEAR(input.getAxis("Horizontal"), rows[i].expected, 1e-5f) << "row " << i;
    // Releasing before pressing leaves the key held when two rows in a row name the same one.
    if (!heldBefore.empty()) input.key(heldBefore, false);
    heldBefore = rows[i].held;
    if (!heldBefore.empty()) input.key(heldBefore, true);
  }
}

TEST_F(InputTest, VerticalAxisSmoothsLikeHorizontal) {
  input.key("up", true);
  EXPECT_EQ(input.getAxisRaw("Vertical"), 1.0f);
  EXPECT_EQ(input.getAxis("Vertical"), 0.0f);
  input.beginFrame(0.25f);
  EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 0.75f);
}

TEST_F(InputTest, ResetReleasesEverything) {
  input.touchDown(0, {1, 1});
  input.mouseButton(0, true);
  input.key("d", true);
  // This frame lifts the axis to 0.6, so the zero expected after reset() shows that the smoothed
  // value was cleared too.
  input.beginFrame(0.2f);
  input.reset();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.getMouseButton(0));
  EXPECT_FALSE(input.getKey("d"));
  EXPECT_FALSE(input.anyKey());
  EXPECT_EQ(input.getAxis("Horizontal"), 0.0f);
  // A key still held inside would start moving the axis again in this frame.
  input.beginFrame(0.2f);
  EXPECT_EQ(input.getAxis("Horizontal"), 0.0f);
}

}  // namespace
}  // namespace engine
