// The campaign's own screens: the first screen, the campaign menu with the player's record, and the level
// selection with its locks, best times and loaders — all driven by taps on their 3D buttons.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/campaign/results/xpBarScaler.h"
#include "game/menus/campaignLevelButton.h"
#include "game/menus/startMenu.h"
#include "game/publisher/ExtraInfoModule.h"
#include "menus/FlowWorld.h"

namespace flow_test {
namespace {

using game::campaignLevelButton;

// Plays the menus as a player would: a test stores a record, enters a scene, taps objects by name
// and lets seconds pass until a delayed load has happened. Preferences go in before entering the
// scene, because the screens show what they find when they start.
class CampaignMenusTest : public FlowWorld {
 protected:
  void enter(const std::string& scene) {
    // The scene is loaded at once, without the fade that a tapped button goes through, and the
    // frame after it lets the new objects start.
    world.scenes().loadNow(scene);
    frames(1);
  }
  void tapNamed(const std::string& name) {
    engine::GameObject* object = world.find(name);
    // A failed assertion here leaves only this helper; the calling test goes on with its next
    // line.
    ASSERT_TRUE(object) << name;
    tap(*object);
  }
  // The named object must be present and carry a TextMesh, as neither is checked here.
  std::string textOf(const std::string& name) { return world.find(name)->getComponent<engine::TextMesh>()->text; }
  campaignLevelButton& levelButton(int campaign, int level) {
    const std::string page = campaign == 1 ? "CampaignOnePage" : "CampaignTwoPage";
    // This path only serves the failure message. The button itself is found by its campaign and
    // level values, wherever it sits in the scene.
    const std::string slot = page + "/Slot_" + std::to_string(level) + "/Level_" + std::to_string(level);
    for (engine::GameObject* object : world.objects())
      if (auto* b = object->getComponent<campaignLevelButton>())
        if (b->campaign == campaign && b->level == level) return *b;
    ADD_FAILURE() << "no button " << slot;
    // The function returns a reference and has none to give here, so it throws after recording the
    // failure.
    throw std::runtime_error("missing button");
  }
  const std::string& scene() { return world.scenes().activeScene().name; }
};

TEST_F(CampaignMenusTest, FirstScreenLeadsToTheCampaignWithAFade) {
  enter("start");
  tapNamed("campaignButton");
  EXPECT_TRUE(game::MenusState::of(world).canFade);
  // The load waits for the fade: the old scene is still there after 0.4 s and gone by 0.6 s. The
  // tests below that wait 0.6 s after a tap rely on the same delay.
  seconds(0.4);
  EXPECT_EQ(scene(), "start");
  seconds(0.2);
  EXPECT_EQ(scene(), "menu-c#");
}

TEST_F(CampaignMenusTest, FirstScreenLeadsToTheFieldBattleMenu) {
  enter("start");
  tapNamed("fieldBattleButton");
  seconds(0.6);
  EXPECT_EQ(scene(), "menu");
}

TEST_F(CampaignMenusTest, TwoPlayerButtonLeadsToTheTwoPlayerBattle) {
  enter("start");
  auto* menu = world.findObjectOfType<game::startMenu>();
  ASSERT_TRUE(menu->twoPlayersOpen);
  EXPECT_NE(world.find("twoPlayersButton")->getComponent<engine::Renderer>()->material().color(), menu->disabledColor);
  EXPECT_FALSE(world.find("twoPlayersNote"));
  tapNamed("twoPlayersButton");
  seconds(1.5);
  EXPECT_EQ(scene(), "Multiplayer demo");
}

TEST_F(CampaignMenusTest, ProgressIsResetOnlyAfterTheConfirmation) {
  // Any stored progress would do; this amount shows whether the reset ran, first after No and then
  // after Yes.
  world.prefs().setInt("userMoney", 900);
  enter("start");
  tapNamed("resetButton");
  ASSERT_TRUE(world.find("confirmPanel"));
  tapNamed("resetNo");
  EXPECT_FALSE(world.find("confirmPanel"));
  seconds(1.0);
  EXPECT_EQ(world.prefs().getInt("userMoney"), 900);

  tapNamed("resetButton");
  tapNamed("resetYes");
  seconds(0.6);
  EXPECT_EQ(scene(), "resetProgress");
  EXPECT_FALSE(world.prefs().hasKey("userMoney"));
  // The reset scene returns to the first screen without another tap, within this time.
  seconds(2.2);
  EXPECT_EQ(scene(), "start");
}

TEST_F(CampaignMenusTest, PrivacyButtonOpensThePrivacyPanel) {
  enter("start");
  game::ExtraInfoModule* panel = game::ExtraInfoModule::Instance(world);
  ASSERT_TRUE(panel && panel->extraInfoPanel);
  // The panel has to start hidden, or the tap would prove nothing.
  EXPECT_FALSE(panel->extraInfoPanel->activeSelf());
  tapNamed("privacyButton");
  EXPECT_TRUE(panel->extraInfoPanel->activeSelf());
}

TEST_F(CampaignMenusTest, CampaignMenuShowsThePlayersRecord) {
  world.prefs().setInt("userMoney", 1234);
  world.prefs().setInt("userExperience", 10000);
  world.prefs().setInt("rankIndex", 2);
  world.prefs().setString("currentRank", "Lieutenant [lvl 2]");
  world.prefs().setInt("totalUnitDestroyed", 51);
  world.prefs().setInt("totalRetreat", 4);
  world.prefs().setFloat("totalGameplayTime", 3725.6f);
  enter("menu-c#");
  frames(1);
  EXPECT_EQ(textOf("moneyText"), "1234");
  EXPECT_EQ(textOf("experienceText"), "10000");
  EXPECT_EQ(textOf("rankTitleText"), "Lieutenant [lvl 2]");
  EXPECT_EQ(textOf("unitDestroyedText"), "51");
  EXPECT_EQ(textOf("retreatText"), "4");
  // No lost bases were stored above, so this shows that an absent count reads as 0.
  EXPECT_EQ(textOf("lostBaseText"), "0");
  // 3725.6 s is 1 hour (3600), 2 minutes (120) and 5 seconds; the fraction is dropped, and minutes
  // and seconds are padded to two digits.
  EXPECT_EQ(textOf("playTimeText"), "1 : 02 : 05");
  EXPECT_NEAR(world.find("xpBar/xpFill")->transform().localScale().z, 5.0f, 1e-4f);
  const auto texture = world.find("rankEmblem")->getComponent<engine::Renderer>()->material().mainTexture();
  ASSERT_TRUE(texture);
  // The emblem follows the stored rankIndex of 2, not the rank's title.
  EXPECT_NE(texture->path.find("rank_2"), std::string::npos);
}

TEST_F(CampaignMenusTest, ExperienceBarsGrowFromTheLeftEndOfTheirTrack) {
  // The bar starts at z -4.3 with no experience and reaches z 5 at its full length: its track spans that.
  auto check = [](engine::GameObject& bar) {
    const engine::Transform& track = *bar.transform().find("xpTrack");
    // The track's ends are its centre minus and plus half its z scale, which holds for a mesh one
    // unit long. Both are measured in the bar's own space, so the check works wherever the bar is
    // placed.
    const float left = track.localPosition().z - 0.5f * track.localScale().z;
    const float right = track.localPosition().z + 0.5f * track.localScale().z;
    EXPECT_NEAR(left, -4.3f, 0.01f);
    EXPECT_NEAR(right, 5.0f, 0.01f);
    // The marker sits on the bar, not beside it.
    EXPECT_EQ(bar.transform().find("xpArrow")->localPosition().x, 0.0f);
  };
  world.scenes().loadNow("menu-c#");
  check(*world.find("xpBar"));
  engine::GameObject& board = copy("templates/results/resultBoard.json");
  // The result board keeps its bar under a holder, but the same track limits must hold there as in
  // the menu.
  check(board.transform().find("holder")->find("xpBar")->gameObject());
}

TEST_F(CampaignMenusTest, RecordOfAFreshInstallShowsTheFirstRank) {
  enter("menu-c#");
  EXPECT_EQ(textOf("rankTitleText"), "Soldier [lvl 0]");
  EXPECT_EQ(textOf("playTimeText"), "0 : 00 : 00");
}

TEST_F(CampaignMenusTest, CampaignButtonsChooseThePageOfTheLevelSelection) {
  enter("menu-c#");
  tapNamed("campaignTwoButton");
  seconds(0.6);
  ASSERT_EQ(scene(), "levelSelection-c#");
  // One more frame lets the newly loaded level selection show the page chosen in the menu.
  frames(1);
  EXPECT_TRUE(world.find("CampaignTwoPage"));
  EXPECT_FALSE(world.find("CampaignOnePage"));
  tapNamed("campaignOneTab");
  EXPECT_TRUE(world.find("CampaignOnePage"));
  EXPECT_FALSE(world.find("CampaignTwoPage"));
}

TEST_F(CampaignMenusTest, EndlessButtonLoadsTheEndlessBattle) {
  enter("menu-c#");
  tapNamed("endlessButton");
  seconds(2.0);
  EXPECT_EQ(scene(), "endless-01");
}

TEST(LevelButtonNamesTest, LevelScenesAndBestTimesReadAsTheirLabels) {
  EXPECT_EQ(campaignLevelButton::sceneNameFor(3, 1), "level03One");
  EXPECT_EQ(campaignLevelButton::sceneNameFor(10, 2), "level10Two");
  // A time of 0 means that no record exists, so it is shown as dashes and not as 00 : 00.
  EXPECT_EQ(campaignLevelButton::recordLabel(0.0f), "--:--");
  EXPECT_EQ(campaignLevelButton::recordLabel(95.0f), "01 : 35");
}

TEST_F(CampaignMenusTest, LevelsOpenUpToTheCampaignProgress) {
  struct Case {
    int stored;  // -1: absent
    std::vector<bool> open;  // levels 1 to 3 of campaign One
  };
  // The stored number is the highest open level, and level 1 is open even when the number is 0 or
  // absent.
  const Case cases[] = {{-1, {true, false, false}}, {0, {true, false, false}}, {2, {true, true, false}}, {10, {true, true, true}}};
  for (const Case& c : cases) {
    // Each case starts from an empty store, so that the absent case does not inherit an earlier
    // number. The scene is entered again afterwards, which gives the buttons the new progress.
    world.prefs().deleteAll();
    if (c.stored >= 0) world.prefs().setInt("playerLevelForCampaign_1", c.stored);
    enter("levelSelection-c#");
    for (int level = 1; level <= 3; ++level) {
      campaignLevelButton& button = levelButton(1, level);
      EXPECT_EQ(button.isOpen(), c.open[static_cast<std::size_t>(level - 1)]) << c.stored << " level " << level;
      EXPECT_EQ(button.lockIcon->activeSelf(), !button.isOpen());
    }
  }
}

TEST_F(CampaignMenusTest, LevelWithoutASceneStaysLocked) {
  world.prefs().setInt("playerLevelForCampaign_1", 10);
  enter("levelSelection-c#");
  campaignLevelButton& tenth = levelButton(1, 10);
  // Progress 10 would open the tenth level, so only the presence of its scene in the build
  // decides. The comparison holds both with and without that scene.
  EXPECT_EQ(world.scenes().buildIndexOf(tenth.sceneName()) >= 0, tenth.isOpen());
}

TEST_F(CampaignMenusTest, LevelButtonShowsItsNumberAndBestTime) {
  world.prefs().setFloat("userRecord_Level_1_Campaign_1", 95.0f);
  enter("levelSelection-c#");
  EXPECT_EQ(levelButton(1, 1).recordText->getComponent<engine::TextMesh>()->text, "01 : 35");
  EXPECT_EQ(levelButton(1, 2).recordText->getComponent<engine::TextMesh>()->text, "--:--");
  EXPECT_EQ(levelButton(1, 2).numberText->getComponent<engine::TextMesh>()->text, "2");
}

TEST_F(CampaignMenusTest, OpenLevelLoadsItAndLeavesTheWayBackForTheHud) {
  world.prefs().setInt("playerLevelForCampaign_1", 2);
  enter("levelSelection-c#");
  tap(levelButton(1, 3).gameObject());
  // An open level needs no longer than this to load, so still being here shows that the locked
  // button did nothing.
  seconds(0.6);
  EXPECT_EQ(scene(), "levelSelection-c#") << "level 3 is locked";
  EXPECT_FALSE(world.prefs().hasKey("previousLevel"));

  tap(levelButton(1, 2).gameObject());
  // The way back is stored at the tap itself, before the level has replaced this scene.
  EXPECT_EQ(world.prefs().getString("previousLevel"), "levelSelection-c#");
  seconds(0.6);
  EXPECT_EQ(scene(), "level02One");
}

}  // namespace
}  // namespace flow_test
