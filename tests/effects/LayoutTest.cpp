// Buttons nudged sideways for the screen's aspect ratio.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/effects/fixButtonPositionOnAllResolutions.h"

namespace {

// Checks the sideways shift a button gets from the screen's width-to-height ratio. A case sets the
// screen size, places a button under an offset parent, adds the component and steps a frame. The
// local x, the remembered start and the stored shift are compared with the table, and a second
// frame proves the shift is applied once.
struct ScreenCase {
  const char* name;
  float width, height;
  float startX;
  float endX;
};

class ButtonPositionTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ButtonPositionTest, ButtonMovesByTheRatioBandOfTheScreen) {
  const ScreenCase c = GetParam();
  engine::World world;
  world.input().setScreenSize({c.width, c.height});
  auto& holder = world.createObject("hud");
  // The parent's offset makes world and local x differ, 7 against 2, so a shift worked out from
  // the world position would show.
  holder.transform().setPosition({5.0f, 0.0f, 0.0f});
  auto& button = world.createObject("pauseBtn", &holder.transform());
  button.transform().setLocalPosition({c.startX, 0.5f, -1.0f});
  auto& fix = button.addComponent<game::fixButtonPositionOnAllResolutions>();
  world.frame(1.0 / 60);
  EXPECT_NEAR(button.transform().localPosition().x, c.endX, 1e-3);
  EXPECT_FLOAT_EQ(fix.initialPosition, c.startX);
  // The stored shift is signed: for a button on the left it points the opposite way from one on
  // the right.
  EXPECT_NEAR(fix.positionFix, c.endX - c.startX, 1e-3);
  EXPECT_FLOAT_EQ(button.transform().localPosition().y, 0.5f);
  EXPECT_FLOAT_EQ(button.transform().localPosition().z, -1.0f);
  world.frame(1.0 / 60);
  EXPECT_NEAR(button.transform().localPosition().x, c.endX, 1e-3) << "moved a second time";
}

// The expected shifts fit (a - 1.67) × k, negated for buttons left of centre. For 1024 by 768 that
// is (1.333 - 1.67) × 5.2, about -1.751, taking 2 to 0.249 and -2 to -0.249. A start of exactly 0
// uses the right-hand sign. Ratios outside the bands leave the button in place.
INSTANTIATE_TEST_SUITE_P(
    Screens, ButtonPositionTest,
    ::testing::Values(ScreenCase{"FullHdRight", 1920, 1080, 2.0f, 2.367f},    // a ≈ 1.778, k 3.4
                      ScreenCase{"FullHdLeft", 1920, 1080, -2.0f, -2.367f},
                      ScreenCase{"FourThreeRight", 1024, 768, 2.0f, 0.249f},  // a ≈ 1.333, k 5.2
                      ScreenCase{"FourThreeLeft", 1024, 768, -2.0f, -0.249f},
                      ScreenCase{"SixteenTen", 1280, 800, 2.0f, 1.79f},       // a = 1.6, k 3
                      ScreenCase{"ThreeTwo", 1500, 1000, 2.0f, 1.49f},        // a = 1.5, k 3
                      ScreenCase{"FiveThree", 1000, 600, 2.0f, 2.0f},         // a ≈ 1.667: no fix
                      ScreenCase{"TallPhone", 2340, 1080, 2.0f, 2.0f},        // a ≈ 2.17: no band
                      ScreenCase{"FiveFour", 1280, 1024, -2.0f, -2.0f},       // a = 1.25: no band
                      ScreenCase{"CentreCountsAsRight", 1024, 768, 0.0f, -1.7507f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
