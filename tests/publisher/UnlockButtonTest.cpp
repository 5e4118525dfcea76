// Watch-a-video unlock buttons: where each kind of key comes from, and how long an unlock holds.
#include "PublisherWorld.h"
#include "engine/ui/Button.h"
#include "game/publisher/ADButton.h"

namespace publisher_test {
namespace {

using game::ADButton;
using game::AdKeyType;

// Checks unlocks across visits by building a new World for each one while all of them share the
// fixture's prefs, so the store is all that carries an unlock from one visit to the next. A visit
// sets up the bridge and one button, a click presses it and runs a frame, and the tests then
// compare the key, the stored value and whether the button is still shown. Unless a test sets the
// ad tag, a click unlocks without a video.
class UnlockButtonTest : public PublisherWorld {
 protected:
  /// One visit of a shop scene: its bridge and one unlock button under a parent named "Shop".
  struct Visit {
    std::unique_ptr<engine::World> world;
    engine::Handle<ADButton> button;
  };
  Visit visit(AdKeyType type, const std::string& key = "") {
    Visit v{std::make_unique<engine::World>(engine::WorldConfig{.assetsDir = GARRISON_SOURCE_ASSETS, .prefs = prefs}), {}};
    v.world->instantiate(*v.world->assets().load<engine::Template>("templates/publisher/ad_bridge.json"));
    engine::GameObject& shop = v.world->createObject("Shop");
    engine::GameObject& object = v.world->createObject("UnlockSkin", &shop.transform());
    // The object stays inactive until the type and key are set, so the button does not become
    // active with default values.
    object.setActive(false);
    object.addComponent<engine::Button>();
    ADButton& button = object.addComponent<ADButton>();
    button.adKeyType = type;
    button.key = key;
    object.setActive(true);
    v.button = button;
    v.world->frame(1.0 / 60.0);
    return v;
  }
  static void click(Visit& v) {
    v.button->gameObject().getComponent<engine::Button>()->press();
    v.world->frame(1.0 / 60.0);
  }
  // The handle is tested first, so a button that no longer exists counts as not shown, just like a
  // hidden one.
  static bool shown(Visit& v) { return v.button && v.button->gameObject().activeSelf(); }
};

TEST_F(UnlockButtonTest, AParentNameUnlockHoldsOnLaterVisits) {
  Visit first = visit(AdKeyType::ParentName);
  EXPECT_EQ(first.button->key, "Shop");
  ASSERT_TRUE(shown(first));
  click(first);
  EXPECT_EQ(prefs->getInt("Shop"), 1);
  EXPECT_TRUE(log.contains("解锁"));
  EXPECT_FALSE(shown(first));

  Visit later = visit(AdKeyType::ParentName);
  EXPECT_FALSE(shown(later));
}

TEST_F(UnlockButtonTest, AGuidUnlockHoldsForThatButtonOnly) {
  Visit first = visit(AdKeyType::Guid, "ignored");
  const std::string key = first.button->key;
  // A GUID in text form is 32 hex digits and 4 hyphens, 36 characters, so the 7 characters of
  // "ignored" cannot pass.
  EXPECT_EQ(key.size(), 36u);
  EXPECT_EQ(std::count(key.begin(), key.end(), '-'), 4);
  click(first);
  EXPECT_EQ(prefs->getInt(key), 1);
  EXPECT_FALSE(shown(first));

  Visit later = visit(AdKeyType::Guid);
  // The new visit draws a new key, and the 1 stored under the old key does not hide this button.
  EXPECT_NE(later.button->key, key);
  EXPECT_TRUE(shown(later));
}

TEST_F(UnlockButtonTest, AnInputKeyIsTheLevelDatasOwn) {
  Visit first = visit(AdKeyType::Input, "skinDesert");
  EXPECT_EQ(first.button->key, "skinDesert");
  click(first);
  EXPECT_EQ(prefs->getInt("skinDesert"), 1);
  Visit later = visit(AdKeyType::Input, "skinDesert");
  EXPECT_FALSE(shown(later));
  Visit other = visit(AdKeyType::Input, "skinJungle");
  EXPECT_TRUE(shown(other));
}

TEST_F(UnlockButtonTest, WithAdvertsTheButtonAsksFirstAndUnlocksOnlyAfterTheVideo) {
  Visit v = visit(AdKeyType::ParentName);
  auto phone = std::make_shared<engine::RecordingHost>();
  // The visit has a World of its own, so the recording host must be installed on that World's
  // bridge.
  engine::HostBridge::of(*v.world).install(phone);
  game::AdEmptyState::of(*v.world).Instance->SetAdTagToTrue();
  click(v);
  engine::Transform* dialog = game::AdEmptyState::of(*v.world).Instance->transform().find("CustomCanvas/Panel/RewardDialog");
  ASSERT_TRUE(dialog->gameObject().activeSelf());
  dialog->find("Button_Yes")->gameObject().getComponent<engine::Button>()->press();
  EXPECT_EQ(phone->calls, (std::vector<Call>{{"ADShowReward", {"Reward"}}}));
  // Yes only starts the video. The store must still read 0 here, since the unlock waits for the
  // host's answer.
  EXPECT_EQ(prefs->getInt("Shop"), 0);
  phone->answer("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
  v.world->frame(1.0 / 60.0);
  v.world->frame(1.0 / 60.0);
  EXPECT_EQ(prefs->getInt("Shop"), 1);
  EXPECT_FALSE(shown(v));
}

}  // namespace
}  // namespace publisher_test
