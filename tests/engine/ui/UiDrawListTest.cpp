// What the draw list carries: fills, final colours under groups and tints, outlines, texts in pixels,
// and the painter's order of canvases and the immediate-mode pass.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"

namespace ui_test {
namespace {

using engine::UiCommandKind;
using engine::UiDrawCommand;

// Builds small interface trees, runs frames and inspects the commands that UiSystem leaves in its
// draw list. A command carries finished values: the rectangle in screen pixels, the colour after
// groups and tints, the clamped fill. Position in the list is the painting order, so what comes
// later covers what came before. Component changes are followed by a frame before the list is read
// again, because the list is made during the frame.
class UiDrawListTest : public UiFixture {
 protected:
  const engine::UiDrawList& list() { return engine::UiSystem::of(world).drawList(); }
  // Keeps list order, so an element's outline copies come before the graphic itself. The pointers
  // lead into the current list; ask again after each frame instead of holding on to them.
  std::vector<const UiDrawCommand*> from(const engine::GameObject& object) {
    std::vector<const UiDrawCommand*> out;
    for (const auto& c : list().commands)
      if (c.source.get() == &object) out.push_back(&c);
    return out;
  }
};

TEST_F(UiDrawListTest, ImageFillsReachTheDrawListAsSet) {
  engine::GameObject& canvas = makeCanvas();
  struct Case {
    const char* name;
    engine::FillMethod method;
    engine::FillOrigin origin;
    float amount;
    float drawn;
  };
  // The last two amounts lie outside 0..1 and are clamped on the way to the list: 1.7 is drawn as
  // 1 and -0.5 as 0.
  const Case cases[] = {
      {"castle bar", engine::FillMethod::Horizontal, engine::FillOrigin::Left, 0.25f, 0.25f},
      {"bomb charge", engine::FillMethod::Radial360, engine::FillOrigin::Top, 0.6f, 0.6f},
      {"chest", engine::FillMethod::Vertical, engine::FillOrigin::Bottom, 1.7f, 1.0f},
      {"drained", engine::FillMethod::Horizontal, engine::FillOrigin::Right, -0.5f, 0.0f},
  };
  std::vector<engine::GameObject*> objects;
  for (const Case& c : cases) {
    engine::GameObject& object = makeImage(c.name, canvas, 10, 10, 200, 20);
    auto& image = *object.getComponent<engine::Image>();
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = c.amount;
    // Kept in the order of the cases, so the same index finds the object and its expected values
    // below.
    objects.push_back(&object);
  }
  frame();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    auto commands = from(*objects[i]);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0]->fillMethod, cases[i].method);
    EXPECT_EQ(commands[0]->fillOrigin, cases[i].origin);
    EXPECT_EQ(commands[0]->fillAmount, cases[i].drawn);
    EXPECT_EQ(commands[0]->rect, engine::Rect(10, 10, 200, 20));
  }

  // A fill changed by game code shows in the next frame's list.
  objects[0]->getComponent<engine::Image>()->fillAmount = 0.75f;
  frame();
  EXPECT_EQ(from(*objects[0])[0]->fillAmount, 0.75f);
}

// Nested group alphas multiply with the image's own: 0.8 * 0.5 * 0.5 = 0.2. The button's tint then
// multiplies channel by channel, so the disabled grey halves the colour and brings alpha to 0.1.
TEST_F(UiDrawListTest, ColourCarriesGroupAlphaAndTheButtonTint) {
  engine::GameObject& canvas = makeCanvas();
  engine::GameObject& outer = makeElement("Outer", canvas, 0, 0, 800, 600);
  outer.addComponent<engine::CanvasGroup>().alpha = 0.5f;
  engine::GameObject& inner = makeElement("Inner", outer, 0, 0, 800, 600);
  inner.addComponent<engine::CanvasGroup>().alpha = 0.5f;
  engine::GameObject& object = makeImage("Button", inner, 100, 100, 200, 50);
  object.getComponent<engine::Image>()->color = engine::Color(1, 0.5f, 0, 0.8f);
  auto& button = object.addComponent<engine::Button>();
  button.disabledColor = engine::Color(0.5f, 0.5f, 0.5f, 0.5f);
  frame();
  // An enabled button that nobody touches leaves the colour as the image and groups made it.
  EXPECT_EQ(from(object)[0]->color, engine::Color(1, 0.5f, 0, 0.2f));

  button.interactable = false;
  frame();
  EXPECT_EQ(from(object)[0]->color, engine::Color(0.5f, 0.25f, 0, 0.1f));

  // Held down by a finger: the pressed tint.
  button.interactable = true;
  // Done by hand instead of through frame(), since the touch has to arrive after beginFrame and
  // before the world's frame.
  world.input().beginFrame(static_cast<float>(kFrame));
  world.input().touchDown(0, {150, 120});
  world.frame(kFrame);
  const engine::Color p = button.pressedColor;
  // Blue stays 0 whatever the tint, because the image's own blue is 0.
  EXPECT_EQ(from(object)[0]->color, engine::Color(p.r, 0.5f * p.g, 0, 0.2f * p.a));
}

TEST_F(UiDrawListTest, OutlineDrawsBehindItsGraphicAndFollowsItsSwitch) {
  engine::GameObject& canvas = makeCanvas();
  // Scales both the rectangle and the outline distance: 3 units become 6 px, so the copies of the
  // image at (20, 20) start at 14 or 26 on each axis.
  canvas.getComponent<engine::Canvas>()->scaleFactor = 2.0f;
  engine::GameObject& object = makeImage("Unit", canvas, 10, 10, 50, 50);
  auto& outline = object.addComponent<engine::Outline>();
  outline.effectColor = engine::Color(1, 1, 0, 1);
  outline.effectDistance = {3, -3};
  // A disabled outline adds no commands, which leaves the image alone in the list.
  outline.setEnabled(false);
  frame();
  EXPECT_EQ(from(object).size(), 1u);

  outline.setEnabled(true);
  frame();
  auto commands = from(object);
  ASSERT_EQ(commands.size(), 5u);
  std::vector<glm::vec2> corners;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(commands[i]->color, engine::Color(1, 1, 0, 1));
    corners.push_back(commands[i]->rect.min());
  }
  // The order of the four copies is left open, since they share one colour; only their place
  // before the graphic matters.
  EXPECT_THAT(corners, testing::UnorderedElementsAre(glm::vec2(26, 14), glm::vec2(26, 26), glm::vec2(14, 14),
                                                     glm::vec2(14, 26)));
  EXPECT_EQ(commands[4]->color, engine::Color::white());
  EXPECT_EQ(commands[4]->rect, engine::Rect(20, 20, 100, 100));
}

TEST_F(UiDrawListTest, TextSizesAreScreenPixels) {
  engine::GameObject& canvasObject = makeCanvas();
  auto& canvas = *canvasObject.getComponent<engine::Canvas>();
  canvas.scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
  // Both ratios are 2 (800 / 400 and 600 / 300), so the scale is 2 for any match factor and the
  // font size 20 arrives as 40 px.
  canvas.referenceResolution = {400, 300};
  engine::GameObject& object = makeElement("Gold", canvasObject, 10, 250, 100, 40);
  auto& text = object.addComponent<engine::Text>();
  text.text = "金币 120\nGold";
  text.fontSize = 20;
  text.alignment = engine::TextAnchor::MiddleRight;
  text.color = engine::Color(1, 0.9f, 0.2f, 1);
  // On a text the outline travels as a flag and a distance inside the one command, unlike the four
  // extra quads of an image.
  object.addComponent<engine::Outline>();
  frame();
  auto commands = from(object);
  ASSERT_EQ(commands.size(), 1u);
  const UiDrawCommand& c = *commands[0];
  EXPECT_EQ(c.kind, UiCommandKind::Text);
  EXPECT_EQ(c.text, "金币 120\nGold");
  EXPECT_EQ(c.fontSize, 40.0f);
  EXPECT_EQ(c.rect, engine::Rect(20, 500, 200, 80));
  EXPECT_EQ(c.alignment, engine::TextAnchor::MiddleRight);
  EXPECT_TRUE(c.outlined);
  EXPECT_EQ(c.outlineDistance, glm::vec2(2, 2));
}

class BoxDrawer final : public engine::Behaviour {
 public:
  engine::GuiStyle style;
  void onGUI() override { engine::gui::box(engine::Rect(10, 20, 100, 50), "box", style); }
};

TEST_F(UiDrawListTest, ImmediateModeBoxesComeAfterEveryCanvas) {
  // Sorting orders -3 and 7 show that the immediate-mode pass follows even a canvas with a high
  // order.
  makeImage("Low", makeCanvas("Low", -3), 0, 0, 10, 10);
  makeImage("High", makeCanvas("High", 7), 0, 0, 10, 10);
  world.createObject("Drawer").addComponent<BoxDrawer>().style.backgroundColor = engine::Color(0, 0, 0, 0.5f);
  frames(2);
  const auto& commands = list().commands;
  ASSERT_EQ(commands.size(), 4u);
  // Also marks the boundary: commands from this index on belong to the immediate-mode pass.
  EXPECT_EQ(list().canvasCommandCount, 2u);
  EXPECT_EQ(commands[0].source->name(), "Low");
  EXPECT_EQ(commands[1].source->name(), "High");
  EXPECT_EQ(commands[2].kind, UiCommandKind::Quad);
  // The flip uses the height as well: 600 - 20 - 50 = 530.
  EXPECT_EQ(commands[2].rect, engine::Rect(10, 530, 100, 50)) << "top-left rectangle turned bottom-left";
  EXPECT_EQ(commands[3].kind, UiCommandKind::Text);
  EXPECT_EQ(commands[3].text, "box");
  EXPECT_EQ(list().screenSize, glm::vec2(800, 600));
}

}  // namespace
}  // namespace ui_test
