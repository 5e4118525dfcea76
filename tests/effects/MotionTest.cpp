// Small movers: the scan line, spinning, following and the camera's border.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/effects/CameraBorderRestrict.h"
#include "game/effects/ScanLineMover.h"
#include "game/effects/SimpleRotation.h"
#include "game/effects/followTarget.h"

namespace {

TEST(ScanLineTest, SweepsDownAndWrapsBackToTheTopAfterAboutSixteenSeconds) {
  engine::World world;
  auto& line = world.createObject("ScanLine");
  // The x and y values are neither zero nor alike, so the checks below would show a wrap that
  // touched more than z.
  line.transform().setPosition({3.0f, 0.3f, 7.5f});
  line.addComponent<game::ScanLineMover>();
  // At 0.95 units a second, 15.75 s brings z to 7.5 - 14.9625 = -7.4625, just short of the lower
  // edge. One more frame would give -7.51 and so sets off the wrap.
  for (int i = 0; i < 315; ++i) world.frame(0.05);  // 15.75 s
  EXPECT_NEAR(line.transform().position().z, 7.5f - 0.95f * 15.75f, 1e-3);
  world.frame(0.05);  // 15.8 s: it would be below -7.5
  // The line restarts exactly at 7.5; the 0.01 by which it overshot is not carried over.
  EXPECT_FLOAT_EQ(line.transform().position().z, 7.5f);
  EXPECT_FLOAT_EQ(line.transform().position().x, 3.0f);
  EXPECT_FLOAT_EQ(line.transform().position().y, 0.3f);
  world.frame(0.05);
  EXPECT_LT(line.transform().position().z, 7.5f);
}

TEST(SimpleRotationTest, PositiveSpeedTurnsCounterClockwiseSeenFromAbove) {
  engine::World world;
  auto& disc = world.createObject("ring");
  // The speed is in degrees a second: five frames of 0.1 s at 90 make 45 degrees.
  disc.addComponent<game::SimpleRotation>().speed = 90.0f;
  for (int i = 0; i < 5; ++i) world.frame(0.1);
  // Yaw turns clockwise from above, so -45 degrees reads 315.
  EXPECT_NEAR(disc.transform().eulerAngles().y, 315.0f, 1e-2);
  // The forward vector's x is the sine of the yaw, and sin(315 degrees) is about -0.707. This
  // checks the direction without relying on how the angle is written.
  EXPECT_NEAR(disc.transform().forward().x, -std::sqrt(0.5f), 1e-4);
}

TEST(FollowTargetTest, StaysAtTheOffsetFromItsTargetAndHoldsStillWhenTheTargetIsGone) {
  engine::World world;
  auto& troop = world.createObject("troop");
  auto& marker = world.createObject("marker");
  auto& follow = marker.addComponent<game::followTarget>();
  // The follower holds a handle, so it can tell that the troop has been destroyed instead of
  // reading a dead object.
  follow.targetToFollow = engine::Handle<engine::GameObject>(troop);
  follow.offset = {0.0f, 0.2f, -1.0f};
  troop.transform().setPosition({4.0f, 0.0f, 2.0f});
  world.frame(0.1);
  // Target plus offset: 4 + 0, 0 + 0.2 and 2 - 1.
  EXPECT_EQ(marker.transform().position(), glm::vec3(4.0f, 0.2f, 1.0f));
  world.destroy(troop);
  // Two frames run after the destruction, so the follower is updated at least once with its target
  // gone.
  world.frame(0.1);
  world.frame(0.1);
  EXPECT_EQ(marker.transform().position(), glm::vec3(4.0f, 0.2f, 1.0f));
}

// Where the camera is put before the single frame, and where it must be after it.
struct BorderCase {
  glm::vec3 start;
  glm::vec3 held;
};

class CameraBorderTest : public ::testing::TestWithParam<BorderCase> {};

TEST_P(CameraBorderTest, CameraIsHeldInsideTheMarkersOnTheGround) {
  engine::World world;
  // Returns a handle because that is what the border's fields take. X1 and X2 bound x from -8 to
  // 8, Z1 and Z2 bound z from -5 to 6. The z limits differ in size, so swapped markers or a wrong
  // sign would show.
  auto marker = [&](const char* name, glm::vec3 p) {
    auto& m = world.createObject(name);
    m.transform().setPosition(p);
    return engine::Handle<engine::GameObject>(m);
  };
  auto& camera = world.createObject("Main Camera");
  auto& border = camera.addComponent<game::CameraBorderRestrict>();
  border.X1 = marker("X1", {-8.0f, 0.0f, 0.0f});
  border.X2 = marker("X2", {8.0f, 0.0f, 0.0f});
  border.Z1 = marker("Z1", {0.0f, 0.0f, -5.0f});
  border.Z2 = marker("Z2", {0.0f, 0.0f, 6.0f});
  camera.transform().setPosition(GetParam().start);
  world.frame(0.1);
  EXPECT_EQ(camera.transform().position(), GetParam().held);
}

// One start inside the border, one past each of the four sides, and one past a corner, where both
// axes are held in the same frame. The heights 20 and 12 must come through unchanged.
INSTANTIATE_TEST_SUITE_P(Positions, CameraBorderTest,
                         ::testing::Values(BorderCase{{0, 20, 0}, {0, 20, 0}}, BorderCase{{-9, 20, 0}, {-8, 20, 0}},
                                           BorderCase{{9, 20, 0}, {8, 20, 0}}, BorderCase{{0, 20, -7}, {0, 20, -5}},
                                           BorderCase{{0, 20, 7}, {0, 20, 6}},
                                           BorderCase{{-30, 12, 30}, {-8, 12, 6}}));

}  // namespace
