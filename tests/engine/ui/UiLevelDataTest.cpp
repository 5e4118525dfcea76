// Interface events written in level data: calls reach their methods with their arguments, bad calls stop
// the load with a clear message, and copies of a tree call into the copy.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiActions.h"

namespace ui_test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Records the calls it receives as text, so a test can compare which interface events fired, with
// what argument and in what order. menuConfig registers the type and its methods by name, and
// level files under the fixture folder refer to those names. The tests load such a file, tap
// through the script and read the receiver's list. Registration has to come before the load,
// because a call that names an unknown method stops the load.
class UiTestReceiver final : public engine::Behaviour {
 public:
  std::vector<std::string> calls;
  void takeText(const std::string& s) { calls.push_back("text " + s); }
  void takeInt(int n) { calls.push_back("int " + std::to_string(n)); }
  void takeFloat(float f) { calls.push_back("float " + std::to_string(f)); }
  void takeBool(bool b) { calls.push_back(b ? "bool true" : "bool false"); }
  // Takes no argument and returns a value, so it covers calls that ignore what the event offers
  // and methods whose result goes unused.
  int count() {
    calls.push_back("count");
    return static_cast<int>(calls.size());
  }
};

engine::WorldConfig menuConfig() {
  // The registries are shared by the whole process while a fixture is built for each test; the
  // static makes the registration run once.
  static const bool registered = [] {
    engine::TypeRegistry::global().add<UiTestReceiver>("UiTestReceiver");
    engine::UiActions::add("UiTestReceiver", "takeText", &UiTestReceiver::takeText);
    engine::UiActions::add("UiTestReceiver", "takeInt", &UiTestReceiver::takeInt);
    engine::UiActions::add("UiTestReceiver", "takeFloat", &UiTestReceiver::takeFloat);
    engine::UiActions::add("UiTestReceiver", "takeBool", &UiTestReceiver::takeBool);
    engine::UiActions::add("UiTestReceiver", "count", &UiTestReceiver::count);
    return true;
  }();
  (void)registered;
  engine::WorldConfig config;
  // The path is joined by literal concatenation, so the macro must expand to a string literal.
  config.assetsDir = GARRISON_TEST_FIXTURES "/ui";
  return config;
}

class UiLevelDataTest : public UiFixture {
 protected:
  // The base class argument is evaluated before the world is built, so the names are registered by
  // the time the world exists.
  UiLevelDataTest() : UiFixture(menuConfig()) {}
  void load(const std::string& file) { world.scenes().loadFileNow("scenes/" + file, "menu"); }
  // Follows both pointers unchecked: the path must exist and carry the component, or the test
  // crashes instead of failing.
  UiTestReceiver& receiver(const char* path = "Canvas/Panel/Manager") {
    return *world.find(path)->getComponent<UiTestReceiver>();
  }
};

TEST_F(UiLevelDataTest, ClickRunsEveryCallWithItsArgument) {
  load("menu.json");
  script.tap(0.05, {150, 120}, engine::Pointer::Mouse);
  runScript();
  // One click runs the five calls in the order they are listed. The float goes through to_string
  // on both sides, so its number format cannot cause a mismatch.
  EXPECT_THAT(receiver().calls,
              ElementsAre("text menu-c#", "int 7", "float " + std::to_string(2.0f), "bool true", "count"));
}

TEST_F(UiLevelDataTest, ValueChangedPassesTheSliderValueWhenNoArgumentIsGiven) {
  load("menu.json");
  script.tap(0.05, {420, 310}, engine::Pointer::Touch);
  runScript();
  EXPECT_EQ(world.find("Canvas/Panel/Volume")->getComponent<engine::Slider>()->value(), 8.0f);
  // The call without a written argument receives the slider's new value, while count takes no
  // parameter and simply runs.
  EXPECT_THAT(receiver().calls, ElementsAre("float " + std::to_string(8.0f), "count"));
}

TEST_F(UiLevelDataTest, BadCallsStopTheLoadNamingFileObjectAndField) {
  const std::pair<const char*, const char*> cases[] = {
      {"unknown-method.json", "no interface call UiTestReceiver.noSuchMethod"},
      {"wrong-argument.json", "takes a whole number, the call gives a text"},
      {"missing-component.json", "has no component UiTestReceiver"},
      {"missing-argument.json", "takes a text, the call gives nothing"},
      {"nowhere.json", "leads nowhere"},
  };
  // Each file is broken in a different way but at the same spot, so the file name and the problem
  // are what vary in the message.
  for (const auto& [file, problem] : cases) {
    SCOPED_TRACE(file);
    try {
      load(file);
      ADD_FAILURE() << "loaded without complaint";
    } catch (const engine::LevelDataError& e) {
      EXPECT_THAT(e.what(), HasSubstr(std::string("scenes/") + file));
      EXPECT_THAT(e.what(), HasSubstr("Canvas/Panel/Play"));
      EXPECT_THAT(e.what(), HasSubstr("onClick[0]"));
      EXPECT_THAT(e.what(), HasSubstr(problem));
    }
  }
}

TEST_F(UiLevelDataTest, CopiedPanelCallsItsOwnCopyOfTheTarget) {
  load("menu.json");
  engine::GameObject& copy = world.instantiate(*world.find("Canvas/Panel"), &world.find("Canvas")->transform());
  // The copy needs a name of its own, so that the paths Canvas/Panel and Canvas/Copy lead to
  // different receivers.
  copy.setName("Copy");
  // The copy is drawn after the original and covers it.
  script.tap(0.05, {150, 120}, engine::Pointer::Mouse);
  runScript();
  EXPECT_TRUE(receiver().calls.empty());
  EXPECT_EQ(receiver("Canvas/Copy/Manager").calls.size(), 5u);
}

TEST_F(UiLevelDataTest, ButtonShowsAPanelThroughTheEngineCallAndWidgetsReadTheirFields) {
  load("panels.json");
  // Canvas scale 2 on 800 × 600: the button covers 20..220 × 20..80.
  EXPECT_FALSE(world.find("Canvas/Settings"));
  auto* image = world.find("Canvas/Open")->getComponent<engine::Image>();
  EXPECT_EQ(image->fillMethod, engine::FillMethod::Radial360);
  EXPECT_EQ(image->fillOrigin, engine::FillOrigin::Top);
  // Close to the button's upper right corner: the tap hits only if the scale of 2 is applied, as
  // the unscaled button would end at (110, 40).
  script.tap(0.05, {210, 75}, engine::Pointer::Touch);
  runScript();
  engine::GameObject* settings = world.find("Canvas/Settings");
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->activeInHierarchy());
  // A margin of 40 px on every side leaves 800 - 80 = 720 by 600 - 80 = 520.
  EXPECT_EQ(settings->getComponent<engine::RectTransform>()->screenRect(), engine::Rect(40, 40, 720, 520));
}

TEST_F(UiLevelDataTest, CallWhoseTargetIsGoneLogsAndDoesNothing) {
  load("menu.json");
  world.destroy(*world.find("Canvas/Panel/Manager"));
  // Lets a frame pass between the removal and the click, so the target is already gone when the
  // button fires.
  frame();
  // Has to exist before the tap, because the message is logged while the script runs.
  engine::log::Capture capture;
  script.tap(0.05, {150, 120}, engine::Pointer::Mouse);
  runScript();
  EXPECT_TRUE(capture.contains("onClick of button \"Play\": UiTestReceiver.takeText on \"Canvas/Panel/Manager\": "
                               "the target object is gone"));
}

}  // namespace
}  // namespace ui_test
