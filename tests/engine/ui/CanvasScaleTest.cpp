// Canvas scaling from the reference resolution, and where anchored elements land on screens of any size.
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace ui_test {
namespace {

using engine::Canvas;
using engine::CanvasScaleMode;

// Works the canvas scale out from plain numbers first, then through live objects. The scale
// computed from screen size, reference resolution and match factor turns canvas units into screen
// pixels. The later tests build a canvas with RectTransform elements in the fixture's world and
// compare their screenRect with rectangles worked out by hand, with y growing upward from the
// bottom left. They run no frames, so the rectangles must be right as soon as the tree is built or
// the screen size set.
TEST(CanvasScaleTest, ScaleFollowsWidthHeightOrTheirBlend) {
  struct Case {
    glm::vec2 screen;
    float match;
    float scale;
  };
  const glm::vec2 reference(800, 600);
  const Case cases[] = {
      {{800, 600}, 0.0f, 1.0f},    {{1600, 1200}, 0.5f, 2.0f}, {{1920, 1080}, 0.0f, 2.4f},
      {{1920, 1080}, 1.0f, 1.8f},  {{1600, 600}, 0.5f, std::sqrt(2.0f)},
      {{2340, 1080}, 1.0f, 1.8f},  {{400, 300}, 0.3f, 0.5f},   {{600, 800}, 0.0f, 0.75f},
      {{600, 800}, 2.0f, 800.0f / 600.0f},  // the factor is clamped to 0..1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    // The blend is geometric, not a plain average: 1600x600 gives ratios 2 and 1, and a match of
    // 0.5 gives sqrt(2), where averaging would give 1.5.
    EXPECT_NEAR(Canvas::computeScale(CanvasScaleMode::ScaleWithScreenSize, reference, c.match, 1.0f, c.screen), c.scale,
                1e-4f);
  }
  // In this mode the given factor 1.5 comes back as it is; screen and reference have no say.
  EXPECT_EQ(Canvas::computeScale(CanvasScaleMode::ConstantPixelSize, reference, 0.0f, 1.5f, {1920, 1080}), 1.5f);
}

class CanvasLayoutTest : public UiFixture {};

TEST_F(CanvasLayoutTest, AnchoredElementsKeepTheirCornerOnEveryScreen) {
  engine::GameObject& canvasObject = makeCanvas();
  auto& canvas = *canvasObject.getComponent<Canvas>();
  canvas.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas.referenceResolution = {800, 600};
  // A match of 1 follows the height alone, so the three screens below scale by 1, 2 and 1.8.
  canvas.matchWidthOrHeight = 1.0f;

  // A 100 × 40 pause button 10 units in from the top right corner.
  engine::GameObject& pause = world.createObject("Pause", &canvasObject.transform());
  auto& rt = pause.addComponent<engine::RectTransform>();
  rt.place({1, 1}, {-10, -10}, {100, 40});
  // A bar stretched along the bottom with 20 units of margin each side, 30 high.
  engine::GameObject& bar = world.createObject("Bar", &canvasObject.transform());
  auto& barRect = bar.addComponent<engine::RectTransform>();
  barRect.anchorMin = {0, 0};
  barRect.anchorMax = {1, 0};
  barRect.pivot = {0.5f, 0};
  barRect.anchoredPosition = {0, 5};
  // With stretched anchors the size is added to the anchor span. At 1920x1080 the canvas is 1920 /
  // 1.8 = 1066.67 units wide; less 40 and times 1.8, that makes 1848 px.
  barRect.sizeDelta = {-40, 30};

  struct Case {
    glm::vec2 screen;
    engine::Rect pause;
    engine::Rect bar;
  };
  const Case cases[] = {
      {{800, 600}, {690, 550, 100, 40}, {20, 5, 760, 30}},
      {{1600, 1200}, {1380, 1100, 200, 80}, {40, 10, 1520, 60}},
      {{1920, 1080}, {1722, 990, 180, 72}, {36, 9, 1848, 54}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    world.input().setScreenSize(c.screen);
    for (auto [got, want] : {std::pair{rt.screenRect(), c.pause}, std::pair{barRect.screenRect(), c.bar}}) {
      EXPECT_NEAR(got.x, want.x, 1e-3f);
      EXPECT_NEAR(got.y, want.y, 1e-3f);
      EXPECT_NEAR(got.width, want.width, 1e-3f);
      EXPECT_NEAR(got.height, want.height, 1e-3f);
    }
  }
}

TEST_F(CanvasLayoutTest, LocalScaleScalesAnElementAndItsChildrenAboutItsPivot) {
  engine::GameObject& canvas = makeCanvas();
  engine::GameObject& panel = world.createObject("Panel", &canvas.transform());
  panel.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {200, 100});
  engine::GameObject& child = makeElement("Child", panel, 0, 0, 50, 50);
  // The panel covers 300..500 by 250..350. Halved about its centre it starts at (350, 275), and
  // the child shrinks with it in the same corner.
  panel.transform().setLocalScale({0.5f, 0.5f, 1});
  EXPECT_EQ(panel.getComponent<engine::RectTransform>()->screenRect(), engine::Rect(350, 275, 100, 50));
  EXPECT_EQ(child.getComponent<engine::RectTransform>()->screenRect(), engine::Rect(350, 275, 25, 25));
}

}  // namespace
}  // namespace ui_test
