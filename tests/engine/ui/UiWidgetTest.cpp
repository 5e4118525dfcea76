// Sliders, scroll bars, dropdowns and toggles driven by the pointer.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace ui_test {
namespace {

using engine::Pointer;
using testing::ElementsAre;

// Plays scripted pointer gestures against sliders, scroll bars, dropdowns, toggles and handler
// interfaces, then checks the values, callbacks and rectangles that result. Each test builds its
// widgets under a canvas; where a gesture is needed it is queued on script with a start time and
// played by runScript(), and a later gesture in the same test is timed from now. Listeners append
// reported values to a vector, which is how a silent change is told from a reported one.
// Coordinates have y growing upwards, so a list that hangs below its box has smaller y values.
class UiSliderTest : public UiFixture {
 protected:
  UiSliderTest() {
    engine::GameObject& canvas = makeCanvas();
    // Track from x 100 to 500; the fill and the handle live in their areas, as the usual slider is built.
    engine::GameObject& object = makeImage("Volume", canvas, 100, 300, 400, 20);
    engine::GameObject& fillArea = makeElement("Fill Area", object, 0, 0, 400, 20);
    fill = &makeImage("Fill", fillArea, 0, 0, 0, 0);
    engine::GameObject& handleArea = makeElement("Handle Slide Area", object, 0, 0, 400, 20);
    handle = &makeImage("Handle", handleArea, 0, 0, 20, 0);
    slider = &object.addComponent<engine::Slider>();
    slider->fillRect = fill->getComponent<engine::RectTransform>();
    slider->handleRect = handle->getComponent<engine::RectTransform>();
    // Only the width is fixed here. With a zero sizeDelta the fill gets no size of its own, so its
    // width comes from the slider's value alone.
    slider->handleRect->sizeDelta = {20, 0};
    // A centred pivot puts the middle of the handle, not its edge, on the value's position along
    // the track.
    slider->handleRect->pivot = {0.5f, 0.5f};
    slider->fillRect->sizeDelta = {0, 0};
    slider->onValueChanged.addListener([this](float v) { values.push_back(v); });
  }

  engine::Slider* slider = nullptr;
  engine::GameObject* fill = nullptr;
  engine::GameObject* handle = nullptr;
  std::vector<float> values;
};

TEST_F(UiSliderTest, DragMovesTheValueAndReportsEachChange) {
  // The press lies 10 units into the 400 unit track and the release 300 units in, giving 0.025 and
  // 0.75. The small change in y has no effect on a horizontal slider.
  script.drag(0.05, {110, 310}, {400, 305}, 0.25, Pointer::Mouse);
  runScript();
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
  ASSERT_GE(values.size(), 3u) << "the value follows the pointer during the drag";
  EXPECT_NEAR(values.front(), 10.0f / 400.0f, 1e-4f) << "the press itself sets the value";
  EXPECT_NEAR(values.back(), 0.75f, 1e-4f);
  // The pointer only moves right, so a value that fell back in between would show up here.
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));

  // The rectangles are read after one more frame, once they follow the final value: the fill is
  // 0.75 * 400 = 300 wide and the handle's centre is at 100 + 300 = 400.
  frame();
  EXPECT_NEAR(fill->getComponent<engine::RectTransform>()->screenRect().width, 300.0f, 1e-3f);
  EXPECT_NEAR(handle->getComponent<engine::RectTransform>()->screenRect().center().x, 400.0f, 1e-3f);
}

TEST_F(UiSliderTest, DragPastTheEndStopsAtTheLimitAndWholeNumbersSnap) {
  slider->minValue = 1;
  slider->maxValue = 5;
  slider->wholeNumbers = true;
  // The press is at the middle of the track, 1 + 0.5 * 4 = 3. The release is far outside the
  // slider in both axes, yet the drag stays with it and is held at 5.
  script.drag(0.05, {300, 310}, {790, 100}, 0.2, Pointer::Touch);
  runScript();
  EXPECT_EQ(slider->value(), 5.0f);
  EXPECT_EQ(values.front(), 3.0f);
  EXPECT_EQ(values.back(), 5.0f);
  for (float v : values) EXPECT_EQ(v, std::round(v));
}

TEST_F(UiSliderTest, SetValueClampsAndNotifiesOnlyOnChange) {
  // Clamped to 1 and reported. The next call finds 1 already set and stays silent, as does the
  // last one, because 0.25 was stored without a notice just before it.
  slider->setValue(2.0f);
  slider->setValue(1.0f);
  slider->setValueWithoutNotify(0.25f);
  slider->setValue(0.25f);
  EXPECT_THAT(values, ElementsAre(1.0f));
  EXPECT_EQ(slider->value(), 0.25f);
}

TEST_F(UiSliderTest, NonInteractableSliderIgnoresDrags) {
  slider->interactable = false;
  // The same path moves an interactable slider to 0.75, so a value still at 0 comes from the flag.
  script.drag(0.05, {110, 310}, {400, 305}, 0.2, Pointer::Mouse);
  runScript();
  EXPECT_EQ(slider->value(), 0.0f);
  EXPECT_TRUE(values.empty());
}

class UiScrollbarTest : public UiFixture {};

TEST_F(UiScrollbarTest, DraggingTheHandleMovesTheValueByTheTrackLeft) {
  engine::GameObject& canvas = makeCanvas();
  engine::GameObject& track = makeImage("Scrollbar", canvas, 700, 100, 20, 400);
  engine::GameObject& handle = makeImage("Handle", track, 0, 0, 0, 0);
  handle.getComponent<engine::RectTransform>()->sizeDelta = {0, 0};
  auto& bar = track.addComponent<engine::Scrollbar>();
  bar.direction = engine::ScrollbarDirection::BottomToTop;
  bar.handleRect = handle.getComponent<engine::RectTransform>();
  // The handle takes a quarter of the 400 unit track, 100 units, which leaves 300 to travel.
  bar.setSize(0.25f);
  // With BottomToTop the value 1 is the top end: the handle's lower edge sits at 100 + 300 = 400.
  bar.setValueWithoutNotify(1.0f);
  std::vector<float> values;
  bar.onValueChanged.addListener([&](float v) { values.push_back(v); });
  frame();
  EXPECT_EQ(handle.getComponent<engine::RectTransform>()->screenRect(), engine::Rect(700, 400, 20, 100));

  // Grab the handle at its middle and pull it down 150 px: half of the 300 px it can travel.
  script.drag(0.05, {710, 450}, {710, 300}, 0.2, Pointer::Touch);
  runScript();
  EXPECT_NEAR(bar.value(), 0.5f, 1e-4f);
  ASSERT_FALSE(values.empty());
  EXPECT_NEAR(values.back(), 0.5f, 1e-4f);
  // The lower edge moves by exactly the 150 units dragged, from 400 to 250. A handle that jumped
  // to centre or align itself on the pointer at the press would end elsewhere.
  EXPECT_EQ(handle.getComponent<engine::RectTransform>()->screenRect(), engine::Rect(700, 250, 20, 100));
}

class UiDropdownTest : public UiFixture {
 protected:
  UiDropdownTest() {
    engine::GameObject& canvas = makeCanvas();
    engine::GameObject& object = makeImage("Quality", canvas, 100, 400, 200, 30);
    caption = &makeElement("Label", object, 0, 0, 200, 30).addComponent<engine::Text>();
    // The label covers the whole box; without this it would be the pointer's hit instead of the
    // box image.
    caption->raycastTarget = false;
    dropdown = &object.addComponent<engine::Dropdown>();
    dropdown->options = {"Low", "Medium", "High"};
    dropdown->captionText = caption;
    // Needs the options and the caption to be set first, since it writes the current option, index
    // 0, into the caption.
    dropdown->refreshShownValue();
    dropdown->onValueChanged.addListener([this](int v) { values.push_back(v); });
  }
  engine::Dropdown* dropdown = nullptr;
  engine::Text* caption = nullptr;
  std::vector<int> values;
};

TEST_F(UiDropdownTest, ChoosingAnOptionFromTheOpenListSetsTheValue) {
  EXPECT_EQ(caption->text, "Low");
  script.tap(0.05, {150, 410}, Pointer::Mouse);
  // Played to the end before the second tap is queued, so that the open state can be checked in
  // between.
  runScript();
  ASSERT_TRUE(dropdown->isExpanded());
  // Items hang below the box, 30 units each: "High" spans y 310..340.
  script.tap(now + 0.05, {150, 325}, Pointer::Touch);
  runScript();
  EXPECT_FALSE(dropdown->isExpanded());
  // Going down from the box at y 400, "Low" spans 370..400 and "Medium" 340..370, so a tap at 325
  // picks index 2.
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(caption->text, "High");
  EXPECT_THAT(values, ElementsAre(2));
}

TEST_F(UiDropdownTest, ClickBesideTheOpenListClosesItAndReachesNothingBelow) {
  int clicks = 0;
  auto& below = makeImage("Below", *world.find("Canvas"), 500, 0, 300, 300).addComponent<engine::Button>();
  below.onClick.addListener([&] { ++clicks; });
  // The second tap lies inside the button, which covers x 500..800 and y 0..300. With the list
  // open that tap is spent on closing it, so neither a click nor a value is reported.
  script.tap(0.05, {150, 410}, Pointer::Mouse).tap(0.5, {600, 100}, Pointer::Mouse);
  runScript();
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(values.empty());
}

class UiToggleTest : public UiFixture {};

TEST_F(UiToggleTest, ClickFlipsTheToggleAndItsCheckMark) {
  engine::GameObject& object = makeImage("Sound", makeCanvas(), 0, 0, 40, 40);
  engine::GameObject& mark = makeImage("Checkmark", object, 5, 5, 30, 30);
  auto& toggle = object.addComponent<engine::Toggle>();
  toggle.graphic = mark.getComponent<engine::Image>();
  std::vector<bool> values;
  toggle.onValueChanged.addListener([&](bool on) { values.push_back(on); });
  script.tap(0.05, {20, 20}, Pointer::Touch).tap(0.5, {20, 20}, Pointer::Mouse);
  runScript();
  // The toggle starts on, so the first tap reports false and the second true.
  EXPECT_THAT(values, ElementsAre(false, true));
  toggle.setIsOn(false);
  frame();
  // Switching off disables the check mark's Image component, which is why the component is asked
  // and not its object.
  EXPECT_FALSE(mark.getComponent<engine::Image>()->enabled());
}

// A game behaviour receiving pointer events through the handler interfaces.
class PointerLog final : public engine::Component,
                         public engine::PointerEnterHandler,
                         public engine::PointerExitHandler,
                         public engine::PointerDownHandler,
                         public engine::PointerUpHandler,
                         public engine::PointerClickHandler,
                         public engine::BeginDragHandler,
                         public engine::DragHandler,
                         public engine::EndDragHandler {
 public:
  std::vector<std::string> events;
  void onPointerEnter(const engine::PointerEvent&) override { note("enter"); }
  void onPointerExit(const engine::PointerEvent&) override { note("exit"); }
  void onPointerDown(const engine::PointerEvent&) override { note("down"); }
  void onPointerUp(const engine::PointerEvent&) override { note("up"); }
  void onPointerClick(const engine::PointerEvent&) override { note("click"); }
  void onBeginDrag(const engine::PointerEvent&) override { note("begin-drag"); }
  void onDrag(const engine::PointerEvent&) override { note("drag"); }
  void onEndDrag(const engine::PointerEvent&) override { note("end-drag"); }

 private:
  // Stores a run of equal events once, so a drag over many frames gives one "drag" whatever the
  // frame count. The comparison is by text, because back() is a std::string.
  void note(const char* e) {
    if (events.empty() || events.back() != e) events.push_back(e);
  }
};

class UiEventTest : public UiFixture {};

TEST_F(UiEventTest, HandlersOnAParentHearTheEventsOfTheirChildren) {
  engine::GameObject& map = makeElement("Map", makeCanvas(), 0, 0, 400, 400);
  auto& log = map.addComponent<PointerLog>();
  // The only thing a pointer can hit here. It has no handlers, so its events climb to the log on
  // Map.
  makeImage("Tile", map, 100, 100, 100, 100);

  script.tap(0.05, {150, 150}, Pointer::Touch);
  runScript();
  EXPECT_THAT(log.events, ElementsAre("enter", "down", "up", "click", "exit"));

  log.events.clear();
  // Both ends lie inside the tile, which spans 100..200 in each axis. Press and release therefore
  // meet the same handler, and a click is reported even after a drag, before "end-drag".
  script.drag(now + 0.05, {120, 120}, {180, 190}, 0.2, Pointer::Touch);
  runScript();
  EXPECT_THAT(log.events, ElementsAre("enter", "down", "begin-drag", "drag", "up", "click", "end-drag", "exit"));

  log.events.clear();
  script.tap(now + 0.05, {300, 300}, Pointer::Touch);  // inside Map, which draws nothing
  runScript();
  EXPECT_TRUE(log.events.empty());
}

}  // namespace
}  // namespace ui_test
