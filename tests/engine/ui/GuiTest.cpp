// The immediate-mode pass: top-left rectangles, styles from level data, and buttons that report a tap.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FieldCodec.h"
#include "engine/ui/Gui.h"

namespace ui_test {
namespace {

// Draws a button from onGUI and counts the times the call returns true, which is how an
// immediate-mode button reports a press. GuiTest puts this behaviour into the fixture's world,
// scripts taps and drags, and reads the counter or the draw list after the frames have run.
// Rectangles passed to the gui calls start at the top left, while input and draw commands count y
// from the bottom. The style test needs no world and reads a GuiStyle straight from JSON.
class MenuButtons final : public engine::Behaviour {
 public:
  int pressed = 0;
  void onGUI() override {
    // 200 × 60 at the top left corner, 10 px in.
    if (engine::gui::button(world(), engine::Rect(10, 10, 200, 60), "Start")) ++pressed;
  }
};

class GuiTest : public UiFixture {
 protected:
  // The world owns the component; the fixture keeps only a pointer to read the counter.
  GuiTest() { buttons = &world.createObject("Menu").addComponent<MenuButtons>(); }
  MenuButtons* buttons = nullptr;
};

TEST_F(GuiTest, ButtonReportsOneTapOrClickInsideIt) {
  // Screen y grows upward: the button spans y 530..590 in input coordinates.
  script.tap(0.05, {100, 560}, engine::Pointer::Touch).tap(0.5, {15, 585}, engine::Pointer::Mouse);
  runScript();
  EXPECT_EQ(buttons->pressed, 2);
}

TEST_F(GuiTest, ButtonIgnoresTapsBesideItAndPressesDraggedOut) {
  // The tap at y 520 is 10 px below the button and the one at x 300 is right of its edge at 210.
  // The drag starts inside but lets go outside, so it must not count either.
  script.tap(0.05, {100, 520}, engine::Pointer::Touch)
      .tap(0.3, {300, 560}, engine::Pointer::Mouse)
      .drag(0.6, {100, 560}, {400, 300}, 0.1, engine::Pointer::Touch);
  runScript();
  EXPECT_EQ(buttons->pressed, 0);
}

TEST_F(GuiTest, ButtonDrawsItsBoxAndLabelInScreenPixels) {
  frame();
  const auto& commands = engine::UiSystem::of(world).drawList().commands;
  ASSERT_EQ(commands.size(), 2u);
  // The top edge is 10 px down and the height 60, so the bottom edge is at 600 - 10 - 60 = 530.
  EXPECT_EQ(commands[0].rect, engine::Rect(10, 530, 200, 60));
  EXPECT_EQ(commands[1].text, "Start");
  EXPECT_EQ(commands[1].alignment, engine::TextAnchor::MiddleCenter);
}

TEST(GuiStyleTest, StyleReadsFromLevelDataAndNamesAnUnknownKey) {
  // The context only serves the error text: file, object and field are joined with the offending
  // key.
  engine::BindContext ctx;
  ctx.file = "scenes/battle.json";
  ctx.objectPath = "Manager";
  ctx.field = "minimap";
  engine::GuiStyle style;
  engine::FieldCodec<engine::GuiStyle>::read(
      style, nlohmann::json::parse(R"({"backgroundColor": [0, 0, 0, 0.4], "fontSize": 18, "alignment": "lowerRight",
                                       "border": [1, 2, 3, 4], "wordWrap": true})"),
      ctx);
  EXPECT_EQ(style.backgroundColor, engine::Color(0, 0, 0, 0.4f));
  EXPECT_EQ(style.fontSize, 18);
  EXPECT_EQ(style.alignment, engine::TextAnchor::LowerRight);
  EXPECT_EQ(style.border, glm::vec4(1, 2, 3, 4));
  EXPECT_TRUE(style.wordWrap);
  try {
    engine::FieldCodec<engine::GuiStyle>::read(style, nlohmann::json::parse(R"({"colour": [1, 1, 1]})"), ctx);
    ADD_FAILURE() << "unknown key accepted";
  } catch (const engine::LevelDataError& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr("scenes/battle.json: object \"Manager\": field \"minimap.colour\""));
  }
}

}  // namespace
}  // namespace ui_test
