// Scrolling views: dragging the content, the wheel, the linked scroll bar, and content that grows with its
// text.
#include <string>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"

namespace ui_test {
namespace {

using engine::Pointer;

// Sets up a 200 x 300 viewport over content 1200 high, with a vertical bar beside it, and moves
// the content by drag, bar and wheel. ScrollRect joins the parts: moving the content updates the
// bar, and setting the bar moves the content in the next frame. Position 1 is the top and 0 the
// end, so the content's top edge travels from y 400 to 1300. The text measuring test at the end
// stands apart and needs no world.
class UiScrollTest : public UiFixture {
 protected:
  UiScrollTest() {
    engine::GameObject& canvas = makeCanvas();
    engine::GameObject& view = makeImage("Viewport", canvas, 100, 100, 200, 300);
    view.addComponent<engine::RectMask>();
    engine::GameObject& contentObject = world.createObject("Content", &view.transform());
    content = &contentObject.addComponent<engine::RectTransform>();
    // Anchored along the viewport's top edge with the pivot at the top, so a taller content grows
    // downward and its first line stays put.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0, 1};
    content->sizeDelta = {0, 1200};
    contentObject.addComponent<engine::Image>();

    engine::GameObject& track = makeImage("Scrollbar", canvas, 300, 100, 20, 300);
    engine::GameObject& handle = makeImage("Handle", track, 0, 0, 0, 0);
    bar = &track.addComponent<engine::Scrollbar>();
    bar->direction = engine::ScrollbarDirection::BottomToTop;
    bar->handleRect = handle.getComponent<engine::RectTransform>();

    scroll = &view.addComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->verticalScrollbar = bar;
    // One frame lets the scroll view place the content and set the bar before a test looks at
    // them.
    frame();
  }
  float contentTop() { return content->screenRect().max().y; }

  engine::RectTransform* content = nullptr;
  engine::Scrollbar* bar = nullptr;
  engine::ScrollRect* scroll = nullptr;
};

TEST_F(UiScrollTest, ContentStartsAtTheTopAndTheBarShowsTheVisibleShare) {
  EXPECT_FLOAT_EQ(contentTop(), 400.0f);
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  // The visible share is 300 / 1200.
  EXPECT_FLOAT_EQ(bar->size(), 0.25f);
}

TEST_F(UiScrollTest, DraggingTheContentUpScrollsDownAndMovesTheBar) {
  // 900 px of travel; pulling the content up 450 px is half way.
  script.drag(0.05, {150, 120}, {150, 570}, 0.3, Pointer::Touch);
  runScript();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-3f);
  EXPECT_NEAR(contentTop(), 850.0f, 0.5f);
  EXPECT_NEAR(bar->value(), 0.5f, 1e-3f);
  // Dragging past the end stops there.
  script.drag(now + 0.05, {150, 120}, {150, 590}, 0.3, Pointer::Touch);
  runScript();
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
  EXPECT_NEAR(contentTop(), 1300.0f, 0.5f);
}

TEST_F(UiScrollTest, ScrollBarAndWheelMoveTheContent) {
  bar->setValue(0.0f);
  frame();
  EXPECT_NEAR(contentTop(), 1300.0f, 0.5f);
  bar->setValue(1.0f);  // the privacy page goes back to the top this way
  frame();
  EXPECT_NEAR(contentTop(), 400.0f, 0.5f);

  world.input().beginFrame(static_cast<float>(kFrame));
  world.input().mouseMove({200, 200});
  // Three notches move the content 60 px, from 400 to 460. The pointer must be over the viewport
  // for the wheel to reach it.
  world.input().mouseWheel({0, -3});  // toward the user: further down the page
  world.frame(kFrame);
  frame();
  EXPECT_NEAR(contentTop(), 460.0f, 0.5f);
}

TEST_F(UiScrollTest, ContentSizedByItsTextScrollsAllOfIt) {
  auto& text = content->gameObject().addComponent<engine::Text>();
  content->gameObject().addComponent<engine::ContentSizeFitter>();
  text.fontSize = 20;
  text.text = "line";
  for (int i = 0; i < 39; ++i) text.text += "\nline";
  frame();
  // Forty lines of 1.15 * 20 = 23 px make 920 px, so the bar shows 300 / 920, about a third.
  EXPECT_NEAR(content->screenRect().height, 40 * 1.15f * 20, 1e-2f);
  EXPECT_NEAR(bar->size(), 300.0f / (40 * 1.15f * 20), 1e-4f);
  text.text = "short";
  frame();
  // A single line of 23 px is shorter than the viewport; the share stops at 1 instead of growing
  // past it.
  EXPECT_FLOAT_EQ(bar->size(), 1.0f);
}

TEST(UiTextMeasureTest, EstimateBreaksLinesAtSpacesAndBetweenWideGlyphs) {
  struct Case {
    const char* text;
    float wrap;
    int lines;
  };
  // A wrap width of 0 means no wrapping, and an empty text still takes one line. At 100 px nine 11
  // px letters fit, so the sentence breaks into "a fairly", "long", "sentence" and "of words".
  const Case cases[] = {
      {"", 0, 1},
      {"one\ntwo\nthree", 0, 3},
      {"a fairly long sentence of words", 0, 1},
      {"a fairly long sentence of words", 100, 4},
      {"unbreakablewordthatgoeson", 50, 7},  // four 11 px letters a line
      {"观看视频获得金币", 50, 4},  // two 20 px glyphs a line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::TextMeasureRequest request;
    request.text = c.text;
    request.fontSize = 20;
    request.wrapWidth = c.wrap;
    const glm::vec2 size = engine::estimateTextSize(request);
    EXPECT_FLOAT_EQ(size.y, static_cast<float>(c.lines) * 1.15f * 20);
    if (c.wrap > 0) {
      EXPECT_LE(size.x, c.wrap);
    }
  }
}

}  // namespace
}  // namespace ui_test
