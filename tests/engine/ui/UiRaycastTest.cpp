// Which interface elements lie under a point, in what order, and whether a pointer is over the interface.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace ui_test {
namespace {

using testing::ElementsAre;

// Asks which elements lie under a point and compares names, topmost first. The order comes from
// the canvases' sorting order, then from creation order, with children above their parents and
// later siblings above earlier ones. Flags on graphics and groups, and masks, take elements out of
// the answer. The last tests ask the yes-or-no question for mouse and touch pointers, feeding the
// input directly instead of through the script.
class UiRaycastTest : public UiFixture {
 protected:
  std::vector<std::string> namesAt(glm::vec2 point) {
    std::vector<std::string> names;
    for (const auto& hit : engine::raycastInterface(world, point)) names.push_back(hit.gameObject->name());
    return names;
  }
};

TEST_F(UiRaycastTest, TopmostComesFirstAcrossSiblingsChildrenAndCanvases) {
  engine::GameObject& back = makeCanvas("Back", 0);
  engine::GameObject& front = makeCanvas("Front", 5);
  // Created first but sorted above: sorting order beats creation order.
  makeImage("Popup", front, 0, 0, 300, 300);
  engine::GameObject& panel = makeImage("Panel", back, 0, 0, 400, 400);
  makeImage("Icon", panel, 50, 50, 100, 100);
  makeImage("Badge", panel, 80, 80, 100, 100);
  makeImage("Later", back, 350, 350, 100, 100);

  // The point lies in all four: Popup wins by its canvas, Badge is a later sibling of Icon, and
  // Panel lies beneath its children.
  EXPECT_THAT(namesAt({100, 100}), ElementsAre("Popup", "Badge", "Icon", "Panel"));
  EXPECT_THAT(namesAt({360, 360}), ElementsAre("Later", "Panel"));
  // Badge starts at 80, so it drops out here.
  EXPECT_THAT(namesAt({60, 60}), ElementsAre("Popup", "Icon", "Panel"));
  EXPECT_THAT(namesAt({500, 500}), ElementsAre());
}

TEST_F(UiRaycastTest, EqualSortingOrderPutsTheLaterCanvasOnTop) {
  makeImage("First", makeCanvas("A"), 0, 0, 100, 100);
  makeImage("Second", makeCanvas("B"), 0, 0, 100, 100);
  EXPECT_THAT(namesAt({50, 50}), ElementsAre("Second", "First"));
}

// The elements share one square, so position plays no part and only the switches decide who is
// left.
TEST_F(UiRaycastTest, ElementsThatDoNotCatchPointersAreSkipped) {
  engine::GameObject& canvas = makeCanvas();
  makeImage("Plain", canvas, 0, 0, 100, 100);
  makeImage("NoTarget", canvas, 0, 0, 100, 100).getComponent<engine::Image>()->raycastTarget = false;
  makeImage("Off", canvas, 0, 0, 100, 100).setActive(false);
  makeImage("Disabled", canvas, 0, 0, 100, 100).getComponent<engine::Image>()->setEnabled(false);
  engine::GameObject& passThrough = makeElement("PassThrough", canvas, 0, 0, 100, 100);
  // The flag on the group reaches the image below it, although that image is a target itself.
  passThrough.addComponent<engine::CanvasGroup>().blocksRaycasts = false;
  makeImage("UnderGroup", passThrough, 0, 0, 100, 100);
  engine::GameObject& ghost = makeElement("Ghost", canvas, 0, 0, 100, 100);
  ghost.addComponent<engine::CanvasGroup>().alpha = 0.0f;  // invisible, but still in the way
  makeImage("Invisible", ghost, 0, 0, 100, 100);
  EXPECT_THAT(namesAt({50, 50}), ElementsAre("Invisible", "Plain"));
}

TEST_F(UiRaycastTest, MaskClipsPointersToItsRectangle) {
  engine::GameObject& view = makeImage("View", makeCanvas(), 0, 0, 100, 100);
  view.addComponent<engine::RectMask>();
  makeImage("Content", view, 0, 0, 100, 400);
  EXPECT_THAT(namesAt({50, 50}), ElementsAre("Content", "View"));
  // The content reaches up to y 400 and would be hit, but the mask ends at 100; the view's own
  // image ends there too.
  EXPECT_THAT(namesAt({50, 300}), ElementsAre());
}

TEST_F(UiRaycastTest, PointerOverInterfaceIsTrueOverAnElementAndFalseBesideIt) {
  engine::GameObject& canvas = makeCanvas();
  makeImage("Button", canvas, 100, 100, 200, 50);
  auto& label = makeElement("Hint", canvas, 400, 100, 100, 50).addComponent<engine::Text>();
  label.text = "not a target";
  label.raycastTarget = false;
  frame();

  struct Case {
    glm::vec2 point;
    bool over;
  };
  // Edges count as inside: (100, 100) and (300, 150) are opposite corners of the button, while one
  // pixel beyond misses. (450, 120) lies on the label, which is no target.
  const Case cases[] = {{{150, 120}, true}, {{100, 100}, true}, {{300, 150}, true},  {{99, 120}, false},
                        {{150, 151}, false}, {{450, 120}, false}, {{700, 500}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
    world.input().mouseMove(c.point);
    EXPECT_EQ(engine::isPointerOverInterface(world), c.over);
    EXPECT_EQ(engine::isPointerOverInterface(world, engine::kMousePointerId), c.over);

    // Opens a new input frame without letting time pass, so the touch starts fresh for this case.
    world.input().beginFrame(0.0f);
    world.input().touchDown(2, c.point);
    EXPECT_EQ(engine::isPointerOverInterface(world, 2), c.over);
    // With a touch on the screen the touches decide, wherever the mouse is.
    world.input().mouseMove({700, 500});
    EXPECT_EQ(engine::isPointerOverInterface(world), c.over);
    // The finger must be lifted and the input frame turned over before the next case, or its touch
    // would outvote the mouse there.
    world.input().touchUp(2, c.point);
    world.input().beginFrame(0.0f);
  }
  EXPECT_FALSE(engine::isPointerOverInterface(world, 9)) << "a finger that is not down is over nothing";
}

TEST_F(UiRaycastTest, ElementShownDuringTheFrameCountsAtOnce) {
  engine::GameObject& panel = makeImage("Panel", makeCanvas(), 0, 0, 100, 100);
  panel.setActive(false);
  frame();
  world.input().mouseMove({50, 50});
  EXPECT_FALSE(engine::isPointerOverInterface(world));
  // No frame runs before the next question, so the answer has to come from the live tree and not
  // from the last drawn frame.
  panel.setActive(true);
  EXPECT_TRUE(engine::isPointerOverInterface(world));
}

}  // namespace
}  // namespace ui_test
