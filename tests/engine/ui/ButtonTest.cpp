// Clicks on buttons: by mouse and by touch, once per tap, never through a switched-off button.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace ui_test {
namespace {

using engine::Pointer;

class ButtonTest : public UiFixture {
 protected:
  // Lays out the scene before each test: a panel of 800 by 600 with a button on it that covers x
  // from 100 to 300 and y from 100 to 150. The coordinates in the tests are chosen against these
  // edges.
  ButtonTest() {
    engine::GameObject& canvas = makeCanvas();
    panel = &makeElement("Panel", canvas, 0, 0, 800, 600);
    buttonObject = &makeImage("Play", *panel, 100, 100, 200, 50);
    // The label covers the button; pointers on it reach the button through its parent.
    auto& label = makeElement("Label", *buttonObject, 0, 0, 200, 50).addComponent<engine::Text>();
    label.text = "Play";
    button = &buttonObject->addComponent<engine::Button>();
    // Each click raises the counter, so the tests can tell a double click event from a single one.
    button->onClick.addListener([this] { ++clicks; });
  }

  engine::GameObject* panel = nullptr;
  engine::GameObject* buttonObject = nullptr;
  engine::Button* button = nullptr;
  int clicks = 0;
};

struct TapCase {
  const char* name;
  std::function<void(ButtonTest*, engine::ScriptedInput&)> tap;
};

TEST_F(ButtonTest, EveryKindOfTapOnTheButtonClicksExactlyOnce) {
  // Every point lies within the button's edges, including both ends of the drag. The press at
  // (290, 145) is near the far corner, where the label also lies.
  const TapCase cases[] = {
      {"mouse click", [](ButtonTest*, engine::ScriptedInput& s) { s.tap(0.05, {150, 120}, Pointer::Mouse); }},
      {"touch tap", [](ButtonTest*, engine::ScriptedInput& s) { s.tap(0.05, {150, 120}, Pointer::Touch); }},
      {"touch on the label", [](ButtonTest*, engine::ScriptedInput& s) { s.tap(0.05, {290, 145}, Pointer::Touch); }},
      {"short drag inside", [](ButtonTest*, engine::ScriptedInput& s) { s.drag(0.05, {120, 110}, {280, 140}, 0.2); }},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the counter, the script and the clock start over; otherwise
    // a tap at 0.05 would lie before the time already reached.
    clicks = 0;
    script = engine::ScriptedInput();
    now = 0.0;
    c.tap(this, script);
    runScript();
    // A few more frames give a late second click the chance to show up.
    frames(3);
    EXPECT_EQ(clicks, 1);
  }
}

TEST_F(ButtonTest, TouchDownAndUpBetweenTwoFramesIsOneClick) {
  frame();
  // The finger goes down and up before the frame is processed, so no frame ever sees it held. The
  // tap must still count, which would fail if only the current state were looked at.
  world.input().beginFrame(static_cast<float>(kFrame));
  world.input().touchDown(3, {150, 120});
  world.input().touchUp(3, {150, 120});
  world.frame(kFrame);
  frames(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressOnTheButtonAndReleaseBesideItDoesNotClick) {
  script.drag(0.05, {150, 120}, {500, 400}, 0.1, Pointer::Mouse);
  runScript();
  EXPECT_EQ(clicks, 0);
  // The opposite way round: the press starts beside the button and ends on it. A click needs both
  // ends on the button, so the count stays at 0.
  script.drag(1.0, {500, 400}, {150, 120}, 0.1, Pointer::Touch);
  runScript();
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, TapBesideTheButtonDoesNotClick) {
  // Each point misses by one unit: 99 is just before the left edge at 100, and 151 just past the
  // edge at 150.
  script.tap(0.05, {99, 120}, Pointer::Mouse).tap(0.2, {150, 151}, Pointer::Touch);
  runScript();
  EXPECT_EQ(clicks, 0);
}

struct SwitchOff {
  const char* name;
  void (*apply)(engine::GameObject& panel, engine::Button& button);
  // GoogleTest finds this by argument-dependent lookup and prints the name in its messages, where
  // it would otherwise print the raw bytes of the struct.
  friend void PrintTo(const SwitchOff& s, std::ostream* os) { *os << s.name; }
};

class ButtonSwitchedOffTest : public ButtonTest, public testing::WithParamInterface<SwitchOff> {};

TEST_P(ButtonSwitchedOffTest, DoesNotClick) {
  GetParam().apply(*panel, *button);
  // Mouse and touch are both tried, so neither way in may skip the check for a switched-off
  // button.
  script.tap(0.05, {150, 120}, Pointer::Mouse).tap(0.2, {150, 120}, Pointer::Touch);
  runScript();
  EXPECT_EQ(clicks, 0);
}

// Two cases act on the button itself and two on the panel above it, so a parent that is inactive
// or whose group is not interactable must stop the click as well.
INSTANTIATE_TEST_SUITE_P(
    Button, ButtonSwitchedOffTest,
    testing::Values(
        SwitchOff{"NotInteractable", [](engine::GameObject&, engine::Button& b) { b.interactable = false; }},
        SwitchOff{"GroupNotInteractable",
                  [](engine::GameObject& p, engine::Button&) { p.addComponent<engine::CanvasGroup>().interactable = false; }},
        SwitchOff{"ComponentDisabled", [](engine::GameObject&, engine::Button& b) { b.setEnabled(false); }},
        SwitchOff{"ObjectInactive", [](engine::GameObject& p, engine::Button&) { p.setActive(false); }}),
    [](const testing::TestParamInfo<SwitchOff>& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, NonInteractableButtonStillCatchesThePointer) {
  button->interactable = false;
  world.input().mouseMove({150, 120});
  // The button ignores clicks but still covers what lies behind it. The question is asked right
  // after the move, with no frame run in between.
  EXPECT_TRUE(engine::isPointerOverInterface(world));
}

TEST_F(ButtonTest, TwoFingersOnTwoButtonsClickEach) {
  auto& other = makeImage("Quit", *panel, 400, 100, 200, 50).addComponent<engine::Button>();
  int otherClicks = 0;
  other.onClick.addListener([&] { ++otherClicks; });
  // Both taps start at the same moment, so two touches are in progress together and each has to
  // keep its own pressed button.
  script.tap(0.05, {150, 120}, Pointer::Touch).tap(0.05, {450, 120}, Pointer::Touch);
  runScript();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(otherClicks, 1);
}

TEST_F(ButtonTest, ListenerRemovedDuringTheClickStillRunsThisTimeOnly) {
  int second = 0;
  // Declared before the listener is added, because the lambda refers to it and needs the value by
  // the time of the click.
  engine::UiEvent<>::ListenerId id = 0;
  id = button->onClick.addListener([&] {
    ++second;
    // The listener removes itself while the event is still calling its listeners. The first tap
    // runs it, the second does not: `clicks` reaches 2 while `second` stays at 1.
    button->onClick.removeListener(id);
  });
  script.tap(0.05, {150, 120}, Pointer::Mouse).tap(0.3, {150, 120}, Pointer::Mouse);
  runScript();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(second, 1);
}

TEST_F(ButtonTest, PressedButtonIsTheSelectedObject) {
  script.tap(0.05, {150, 120}, Pointer::Touch);
  runScript();
  EXPECT_EQ(engine::UiSystem::of(world).selectedObject(), buttonObject);
  // The point lies on the panel but outside the button, and pressing there clears the selection.
  script.tap(1.0, {600, 500}, Pointer::Touch);
  runScript();
  EXPECT_EQ(engine::UiSystem::of(world).selectedObject(), nullptr);
}

}  // namespace
}  // namespace ui_test
