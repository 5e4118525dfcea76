// The keyboard camera: easing toward the axes and the bounds, plain and inverted.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/effects/CameraBehaviors.h"

namespace {

// Checks a camera's position after whole frames, first for clamping and then for movement. The
// table cases place the camera, step once with no key held and compare the clamped coordinate. The
// movement test holds a key for twenty frames and watches speed, target speed and direction. In
// both, the bounds must be set to suit the inversion flag before the first frame, because the two
// clamping steps depend on their order.
struct BoundsCase {
  const char* name;
  bool inverted;
  float low, high;
  float value;
  float held;
};

class CameraBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(CameraBoundsTest, InvertedAxisLowersToTheFirstBoundThenRaisesToTheSecond) {
  const BoundsCase c = GetParam();
  // The same numbers are run on x and then on z, in a fresh world so nothing carries over.
  for (bool onX : {true, false}) {
    engine::World world;
    auto& camera = world.createObject("Main Camera");
    auto& behaviours = camera.addComponent<game::CameraBehaviors>();
    if (onX) {
      behaviours.InvertX = c.inverted;
      behaviours.BoundLeft = c.low;
      behaviours.BoundRight = c.high;
      // Wide bounds on the other axis keep its starting 0 inside, so only the axis under test can
      // move.
      behaviours.BoundTop = -100.0f;
      behaviours.BoundBottom = 100.0f;
      camera.transform().setPosition({c.value, 10.0f, 0.0f});
    } else {
      behaviours.InvertZ = c.inverted;
      behaviours.BoundTop = c.low;
      behaviours.BoundBottom = c.high;
      behaviours.BoundLeft = -100.0f;
      behaviours.BoundRight = 100.0f;
      camera.transform().setPosition({0.0f, 10.0f, c.value});
    }
    world.frame(0.1);
    const glm::vec3 p = camera.transform().position();
    EXPECT_FLOAT_EQ(onX ? p.x : p.z, c.held) << (onX ? "x" : "z");
    EXPECT_FLOAT_EQ(onX ? p.z : p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.y, 10.0f);
  }
}

// For an inverted axis the result is the value lowered to the first bound, then raised to the
// second. With bounds 5 and -5, 7 is lowered to 5 and stays there, while -7 passes the first step
// and is raised to -5.
INSTANTIATE_TEST_SUITE_P(
    Bounds, CameraBoundsTest,
    ::testing::Values(BoundsCase{"PlainInside", false, -5, 5, 2, 2}, BoundsCase{"PlainBelow", false, -5, 5, -7, -5},
                      BoundsCase{"PlainAbove", false, -5, 5, 7, 5},
                      // Inverted bounds are authored high first: the value lives in [high, low].
                      BoundsCase{"InvertedInside", true, 5, -5, 2, 2},
                      BoundsCase{"InvertedAboveFirst", true, 5, -5, 7, 5},
                      BoundsCase{"InvertedBelowSecond", true, 5, -5, -7, -5},
                      // Inverted with plain-order bounds: lowered to -5, then raised to 5, always 5.
                      BoundsCase{"InvertedPlainOrderInside", true, -5, 5, 0, 5},
                      BoundsCase{"InvertedPlainOrderBelow", true, -5, 5, -7, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraBehaviorsTest, SpeedEasesTowardTheAxisAndInversionMovesTheOtherWay) {
  for (bool inverted : {false, true}) {
    engine::World world;
    auto& camera = world.createObject("Main Camera");
    auto& behaviours = camera.addComponent<game::CameraBehaviors>();
    // The inverted run needs its bounds high first. In plain order x would be lowered to -100 and
    // then raised to 100, which would hide the direction of travel.
    behaviours.BoundLeft = inverted ? 100.0f : -100.0f;
    behaviours.BoundRight = inverted ? -100.0f : 100.0f;
    behaviours.BoundTop = -100.0f;
    behaviours.BoundBottom = 100.0f;
    behaviours.InvertX = inverted;
    world.input().key("d", true);
    float lastSpeed = 0.0f;
    for (int i = 0; i < 20; ++i) {
      // Input advances before the world does, so the frame reads the key state of the same step.
      world.input().beginFrame(0.1f);
      world.frame(0.1);
      EXPECT_GE(behaviours.speedX, lastSpeed);
      // The small margin lets the speed arrive at its target without a rounding error failing the
      // test.
      EXPECT_LT(behaviours.speedX, behaviours.dest_speedX + 1e-6f);
      lastSpeed = behaviours.speedX;
    }
    EXPECT_GT(lastSpeed, 0.0f);
    // The target is 1 in both runs, so inversion shows only in the direction of movement, not in
    // the sign of the speed.
    EXPECT_FLOAT_EQ(behaviours.dest_speedX, 1.0f);
    if (inverted) EXPECT_LT(camera.transform().position().x, 0.0f);
    else EXPECT_GT(camera.transform().position().x, 0.0f);
    EXPECT_FLOAT_EQ(camera.transform().position().z, 0.0f);
  }
}

}  // namespace
