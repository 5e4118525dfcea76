// The result board: the gold and experience of a level by its duration, the bonuses, the stored progress
// and totals, the defeat, the saving that happens once per level, the developer shortcut and the buttons.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/campaign/FloatText.h"
#include "menus/FlowWorld.h"

namespace flow_test {
namespace {

using game::gameManager;
using game::winPlane;

// The default battle is a fast win. Its counters give a base gold of 84, and its 44.2 seconds
// count as 45, so the reward before bonuses is 84 x 2 + 220 = 388. Many expected ranges below are
// built on that number.
struct Battle {
  const char* result = "WIN";
  float seconds = 44.2f;
  int destroyed = 10, lost = 2, captured = 3, baseLost = 1, retreats = 0;
};

// Puts the game's result board into a named scene, ends the battle with chosen counters and lets
// the board come in. The scene's name matters, because the board takes the level number and the
// campaign from it.
class ResultBoardTest : public FlowWorld {
 protected:
  /// A campaign scene of this name with the game's result board in it, after its first frame.
  winPlane& boardIn(const std::string& scene) {
    runScene(scene);
    addCamera();
    board_ = copy("templates/results/resultBoard.json").getComponent<winPlane>();
    frames(1);
    return *board_;
  }
  // Fills in the whole outcome before the finishing flags and runs no frame in between, so the
  // board cannot see a finished battle with half its counters.
  void decide(const Battle& b) {
    game::CampaignState::of(world).winOrLose = b.result;
    game::CampaignState::of(world).gameFinishTime = b.seconds;
    game::CampaignState::of(world).unitDestroyed = b.destroyed;
    game::CampaignState::of(world).unitLost = b.lost;
    game::CampaignState::of(world).baseCaptured = b.captured;
    game::CampaignState::of(world).baseLost = b.baseLost;
    game::CampaignState::of(world).successfullRetreat = b.retreats;
    game::CampaignState::of(world).GameIsFinished = true;
    game::ResultBoardState::of(world).isActiveToSlideIn = true;
  }
  /// The board of `scene` after the level ended as `b` and the board came in; the level's gold-badge time
  /// (written by the board's own writer when the level starts) is replaced by `goldTime`.
  winPlane& result(const std::string& scene, const Battle& b, int goldTime = 0) {
    boardIn(scene);
    // Has to come after boardIn, whose first frame would overwrite it, and before decide. The
    // default of 0 is a time no battle can meet, so no badge is earned.
    world.prefs().setInt("tmpLevelGoldTime", goldTime);
    decide(b);
    seconds(1.5);
    return *board_;
  }
  static std::string textOf(const engine::Handle<engine::GameObject>& object) {
    return object->getComponent<engine::TextMesh>()->text;
  }
  // Gives a number even for a key that was not written; tests that care about absence ask hasKey
  // instead.
  int stored(const std::string& key) { return world.prefs().getInt(key); }

  // Owned by the world, so it must not be used once another scene has been loaded or the world
  // replaced.
  winPlane* board_ = nullptr;
};

// Two retreats alone are worth 36, while forty lost units alone cost 40, so the base gold can fall
// below zero.
TEST(ResultArithmeticTest, BaseGoldAddsTheCountersInOrder) {
  EXPECT_FLOAT_EQ(winPlane::baseGold(10, 2, 3, 1, 0), 84.0f);
  EXPECT_FLOAT_EQ(winPlane::baseGold(0, 0, 0, 0, 2), 36.0f);
  EXPECT_FLOAT_EQ(winPlane::baseGold(0, 40, 0, 0, 0), -40.0f);
}

TEST(ResultArithmeticTest, DurationBandsChooseGoldAndExperience) {
  struct Case {
    int seconds;
    float gold;
    int minXp, maxXp;
  };
  const float g = 84.0f;
  // The limits belong to the faster band: 60 seconds still earns double plus 220, 388 here, and
  // 150 still earns 1.3 times plus 100, 209.2. Anything slower earns 1.05 times, 88.2.
  const Case cases[] = {{45, g * 2.0f + 220.0f, 600, 799},   {60, g * 2.0f + 220.0f, 600, 799},
                        {61, g * 1.3f + 100.0f, 300, 599},   {150, g * 1.3f + 100.0f, 300, 599},
                        {151, g * 1.05f, 100, 249},          {1000, g * 1.05f, 100, 249}};
  for (const Case& c : cases)
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      // Experience is drawn at random, so each case runs over many seeds. A generator of its own
      // per seed makes a failure repeatable.
      engine::Random random(seed);
      const winPlane::Reward r = winPlane::victoryReward(g, c.seconds, random);
      EXPECT_FLOAT_EQ(r.gold, c.gold) << c.seconds;
      EXPECT_GE(r.experience, c.minXp) << c.seconds;
      EXPECT_LE(r.experience, c.maxXp) << c.seconds;
    }
}

TEST(ResultArithmeticTest, GoldIsClampedBeforeAnyBonus) {
  struct Case {
    float baseGold;
    int seconds;
    int lo, hi;
  };
  // -40 x 1.05 = -42 becomes 10..69; 1300 x 1.05 and 600 x 2 + 220 both become 1200 - (5..74).
  const Case cases[] = {{-40.0f, 200, 10, 69}, {1300.0f, 200, 1126, 1195}, {600.0f, 30, 1126, 1195}};
  for (const Case& c : cases)
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
      // The clamped amount contains a random part, hence the ranges. victoryReward knows nothing
      // of the record or the gold time, so those bonuses come on top of the clamped amount.
      engine::Random random(seed);
      const float gold = winPlane::victoryReward(c.baseGold, c.seconds, random).gold;
      EXPECT_GE(gold, static_cast<float>(c.lo)) << c.baseGold;
      EXPECT_LE(gold, static_cast<float>(c.hi)) << c.baseGold;
      EXPECT_EQ(gold, static_cast<float>(static_cast<int>(gold))) << "a whole number";
    }
}

// Digits are joined wherever they stand, so "a1b2c3" gives 123. A name without digits gives 0, and
// a number too large for an int stops at INT_MAX instead of wrapping round.
TEST(ResultArithmeticTest, LevelNumberIsTheDigitsOfTheSceneName) {
  EXPECT_EQ(winPlane::convertToInt("level07One"), 7);
  EXPECT_EQ(winPlane::convertToInt("level10Two"), 10);
  EXPECT_EQ(winPlane::convertToInt("a1b2c3"), 123);
  EXPECT_EQ(winPlane::convertToInt("menu-c#"), 0);
  EXPECT_EQ(winPlane::convertToInt("level123456789012One"), INT_MAX);
}

TEST_F(ResultBoardTest, BoardStartsParkedWithItsContentsHidden) {
  winPlane& board = boardIn("level05One");
  EXPECT_EQ(board.transform().position(), glm::vec3(-25.0f, 5.0f, 0.0f));
  EXPECT_FALSE(board.holder->activeSelf());
  EXPECT_FALSE(board.nextButton->activeSelf()) << "everything below the holder is off";
  EXPECT_FALSE(board.xpBar->activeSelf());
  EXPECT_FALSE(board.goldBadge->activeSelf());
  EXPECT_EQ(board.holder->transform().localPosition().y, -1000.0f);
  EXPECT_EQ(board.goldBadge->transform().localScale(), glm::vec3(0.7f, 0.001f, 0.7f));
  // These are the badge's starting size and angle; once earned, it shrinks and turns from here to
  // its resting pose.
  EXPECT_NEAR(board.goldBadge->transform().eulerAngles().y, 315.0f, 1e-3f);
  // With the collider off, the parked board cannot catch taps.
  EXPECT_FALSE(board.gameObject().getComponent<engine::Collider>()->enabled());
}

TEST_F(ResultBoardTest, FirstFastVictoryStoresRewardsRecordProgressAndTotals) {
  // Capturing starts before the board exists, so the campaign number is caught whenever the board
  // logs it.
  engine::log::Capture log;
  Battle b;
  b.destroyed = 3;
  b.lost = 0;
  b.captured = 1;
  b.baseLost = 0;  // base gold 33.3, doubled plus 220 is 286.6
  winPlane& board = result("level05One", b);

  EXPECT_EQ(board.transform().position(), glm::vec3(0.0f, 5.0f, 0.0f));
  EXPECT_TRUE(board.holder->activeInHierarchy());
  EXPECT_EQ(board.gameObject().getComponent<engine::Renderer>()->material().color().a, 1.0f);
  EXPECT_TRUE(log.contains("currentCampaignID is: 1"));
  EXPECT_EQ(textOf(board.winLoseText), "You Win");
  EXPECT_EQ(textOf(board.battleDuration), "00 : 45");
  EXPECT_EQ(textOf(board.unitDestroyedText), "3");
  EXPECT_EQ(textOf(board.baseConqueredText), "1");

  // The first win of a level sets its record and earns the record bonus.
  EXPECT_GE(board.moneyCollected, 386.6f - 0.01f);
  EXPECT_LE(board.moneyCollected, 485.6f + 0.01f);
  EXPECT_GE(board.experienceGained, 650);
  EXPECT_LE(board.experienceGained, 998);
  // The 44.2 seconds are rounded up before they are stored or shown.
  EXPECT_EQ(world.prefs().getFloat("userRecord_Level_5_Campaign_1"), 45.0f);
  EXPECT_EQ(stored("playerLevelForCampaign_1"), 6);

  // The gold text keeps its decimals; the saved gold is truncated.
  EXPECT_EQ(textOf(board.moneyCollectedText), game::floatText(board.moneyCollected));
  EXPECT_NE(textOf(board.moneyCollectedText).find('.'), std::string::npos);
  // Truncated, not rounded: 386.6 would be saved as 386.
  EXPECT_EQ(stored("userMoney"), static_cast<int>(board.moneyCollected));
  EXPECT_EQ(textOf(board.experienceGainedText), std::to_string(board.experienceGained));
  EXPECT_EQ(stored("userExperience"), board.experienceGained);
  EXPECT_EQ(textOf(board.experienceIntText), std::to_string(board.experienceGained));
  EXPECT_EQ(textOf(board.currentRankText), "Soldier [lvl 0]");
  EXPECT_EQ(stored("totalUnitDestroyed"), 3);
  EXPECT_EQ(stored("totalCapturedBase"), 1);
  EXPECT_EQ(stored("totalUnitLost"), 0);
  // The played time is the match status's to count, not the board's.
  EXPECT_FALSE(world.prefs().hasKey("totalGameplayTime"));
}

TEST_F(ResultBoardTest, VictoryRaisesTheCampaignProgressToTheNextLevelAtMostTen) {
  struct Case {
    const char* scene;
    const char* key;
    int before;  // -1: absent
    int after;
  };
  // Winning level n opens n + 1, up to 10. The stored value is not lowered, so winning level 3
  // again leaves a 5 alone. Each campaign has its own key, and an absent key simply takes the new
  // value.
  const Case cases[] = {{"level09One", "playerLevelForCampaign_1", 5, 10},
                        {"level10One", "playerLevelForCampaign_1", 5, 10},
                        {"level03One", "playerLevelForCampaign_1", 5, 5},
                        {"level02Two", "playerLevelForCampaign_2", -1, 3}};
  for (const Case& c : cases) {
    newWorld();
    // Empties the stored values, so each case starts from its own `before` and no record of an
    // earlier case is left.
    world.prefs().deleteAll();
    if (c.before >= 0) world.prefs().setInt(c.key, c.before);
    result(c.scene, Battle{});
    EXPECT_EQ(stored(c.key), c.after) << c.scene;
  }
}

TEST_F(ResultBoardTest, OnlyAFasterTimeReplacesTheRecordAndEarnsItsBonus) {
  // The battle counts as 45 seconds, so a record of 30 stands and the gold is exactly 388, without
  // a bonus.
  world.prefs().setFloat("userRecord_Level_5_Campaign_1", 30.0f);
  winPlane& slower = result("level05One", Battle{});
  EXPECT_EQ(world.prefs().getFloat("userRecord_Level_5_Campaign_1"), 30.0f);
  EXPECT_FLOAT_EQ(slower.moneyCollected, 388.0f);
  EXPECT_GE(slower.experienceGained, 600);
  EXPECT_LE(slower.experienceGained, 799);

  newWorld();
  // Now 45 beats the stored 50, and the bonus of 100 to 199 lifts 388 to between 488 and 587.
  world.prefs().setFloat("userRecord_Level_5_Campaign_1", 50.0f);
  winPlane& faster = result("level05One", Battle{});
  EXPECT_EQ(world.prefs().getFloat("userRecord_Level_5_Campaign_1"), 45.0f);
  EXPECT_GE(faster.moneyCollected, 488.0f);
  EXPECT_LE(faster.moneyCollected, 587.0f);
}

TEST_F(ResultBoardTest, GoldTimeOfTheLevelEarnsTheBadgeAndItsBonus) {
  // A record of 30 keeps the record bonus out of the sums. What remains is the badge's own bonus:
  // 200 to 399 gold on 388, and 150 to 299 experience on 600 to 799.
  world.prefs().setFloat("userRecord_Level_5_Campaign_1", 30.0f);
  winPlane& board = result("level05One", Battle{}, 50);
  EXPECT_GE(board.moneyCollected, 588.0f);
  EXPECT_LE(board.moneyCollected, 787.0f);
  EXPECT_GE(board.experienceGained, 750);
  EXPECT_LE(board.experienceGained, 1098);
  EXPECT_TRUE(board.goldBadge->activeSelf());

  // The result is already in; this extra second lets the badge finish its animation.
  seconds(1.0);
  const engine::Transform& badge = board.goldBadge->transform();
  EXPECT_NEAR(badge.localScale().x, 0.2f, 1e-3f);
  EXPECT_NEAR(badge.localScale().z, 0.4f, 1e-3f);
  EXPECT_NEAR(badge.eulerAngles().y, 180.0f, 0.05f);
  EXPECT_TRUE(board.animateOnce);
  // Counts the objects by name, because a burst created in more than one frame of the animation
  // would otherwise go unnoticed.
  int bursts = 0;
  for (engine::GameObject* object : world.objects()) bursts += object->name() == "badgeBurst" ? 1 : 0;
  EXPECT_EQ(bursts, 1);
}

TEST_F(ResultBoardTest, EachCampaignLevelWritesItsGoldTimeWhenItStarts) {
  struct Case {
    const char* level;
    int goldTime;
  };
  for (const Case& c : {Case{"level01One", 90}, Case{"level02One", 120}, Case{"level03One", 150}}) {
    // Clears the value of the previous level, so each number must have been written by the level
    // just loaded.
    world.prefs().deleteAll();
    world.scenes().loadNow(c.level);
    EXPECT_EQ(world.prefs().getInt("tmpLevelGoldTime"), c.goldTime) << c.level;
    EXPECT_TRUE(world.findObjectOfType<winPlane>()) << c.level;
    EXPECT_TRUE(world.findObjectOfType<game::hudManagaer>()) << c.level;
    EXPECT_TRUE(world.findObjectOfType<game::nowLoading>()) << c.level;
  }
}

TEST_F(ResultBoardTest, SlowerThanTheGoldTimeShowsNoBadge) {
  winPlane& board = result("level05One", Battle{}, 40);
  // Gives the badge time to appear, so its absence is not merely a matter of checking too early.
  seconds(1.0);
  EXPECT_FALSE(board.goldBadge->activeSelf());
}

// The 94.5 seconds round up to 95, shown as 01 : 35. A defeat still earns 10 to 99 experience and
// adds to the totals, but writes neither progress nor a record.
TEST_F(ResultBoardTest, DefeatGivesNoGoldHidesNextAndStillAddsTheTotals) {
  Battle b;
  b.result = "LOSE";
  b.seconds = 94.5f;
  winPlane& board = result("level04One", b);
  EXPECT_EQ(textOf(board.winLoseText), "You Have Been Defeated !!");
  EXPECT_EQ(textOf(board.battleDuration), "01 : 35");
  EXPECT_FALSE(board.nextButton->activeSelf());
  EXPECT_EQ(board.reloadButton->transform().localPosition(), glm::vec3(6.145f, 0.0f, -4.35f));
  EXPECT_EQ(textOf(board.moneyCollectedText), "0");
  EXPECT_EQ(stored("userMoney"), 0);
  EXPECT_GE(stored("userExperience"), 10);
  EXPECT_LE(stored("userExperience"), 99);
  EXPECT_EQ(stored("totalUnitDestroyed"), 10);
  EXPECT_EQ(stored("totalLostBase"), 1);
  EXPECT_FALSE(world.prefs().hasKey("playerLevelForCampaign_1"));
  EXPECT_FALSE(world.prefs().hasKey("userRecord_Level_4_Campaign_1"));
}

TEST_F(ResultBoardTest, SavingRanksTheNewTotalAndAddsToWhatWasStored) {
  // One point below the next rank: the smallest defeat reward, 10, already crosses 4000, and the
  // largest, 99, comes nowhere near 8000.
  world.prefs().setInt("userExperience", 3999);
  world.prefs().setInt("userMoney", 10);
  for (const char* key : {"totalUnitDestroyed", "totalUnitLost", "totalCapturedBase", "totalLostBase", "totalRetreat"})
    world.prefs().setInt(key, 5);
  // Five different counters, each added to a stored 5, so two totals written under each other's
  // key would show up.
  Battle b{"LOSE", 20.0f, 1, 2, 3, 4, 5};
  winPlane& board = result("level04One", b);
  const int total = 3999 + board.experienceGained;
  EXPECT_EQ(stored("userExperience"), total);
  EXPECT_EQ(textOf(board.experienceIntText), std::to_string(total));
  EXPECT_EQ(stored("rankIndex"), 1);
  EXPECT_EQ(textOf(board.currentRankText), "Private [lvl 1]");
  // The icon is picked from rankTextures by the rank's index, so the array has to follow the order
  // of the rank table.
  EXPECT_EQ(board.rankIcon->getComponent<engine::Renderer>()->material().mainTexture(), board.rankTextures[1]);
  EXPECT_EQ(stored("userMoney"), 10);
  EXPECT_EQ(stored("totalUnitDestroyed"), 6);
  EXPECT_EQ(stored("totalUnitLost"), 7);
  EXPECT_EQ(stored("totalCapturedBase"), 8);
  EXPECT_EQ(stored("totalLostBase"), 9);
  EXPECT_EQ(stored("totalRetreat"), 10);
}

TEST_F(ResultBoardTest, WKeyDoesNothingWithoutTheDeveloperOption) {
  winPlane& board = boardIn("level05One");
  press("w");
  seconds(2.0);
  EXPECT_EQ(board.transform().position(), glm::vec3(-25.0f, 5.0f, 0.0f));
  EXPECT_FALSE(game::CampaignState::of(world).GameIsFinished);
  EXPECT_FALSE(world.prefs().hasKey("userExperience"));
}

TEST_F(ResultBoardTest, WKeyUnderTheDeveloperOptionEndsTheBattleAndSavesOnlyOnce) {
  // The option is off by default, as the test above relies on, and is set here before the board is
  // created.
  game::ResultBoardState::of(world).developerShortcuts = true;
  winPlane& board = boardIn("level05One");
  press("w");
  seconds(1.5);
  EXPECT_TRUE(game::CampaignState::of(world).GameIsFinished);
  EXPECT_EQ(textOf(board.winLoseText), "You Have Been Defeated !!");
  const int experience = stored("userExperience");
  EXPECT_GE(experience, 10);
  EXPECT_EQ(stored("totalUnitDestroyed"), 0);

  // Makes a second save visible: if the next key press or the direct call saved again, the stored
  // total would no longer be 0.
  game::CampaignState::of(world).unitDestroyed = 4;
  press("w");
  seconds(1.5);
  board.animateWinPlane(1);
  seconds(1.5);
  EXPECT_EQ(stored("userExperience"), experience);
  EXPECT_EQ(stored("totalUnitDestroyed"), 0);
}

TEST_F(ResultBoardTest, PlayedTimeOfALevelIsCountedOnceByTheMatchStatus) {
  game::ResultBoardState::of(world).developerShortcuts = true;
  world.prefs().setInt("firstLevelTutorialSeen", 1);  // the lesson would hold the clock
  world.scenes().loadNow("level01One");
  // Longer than one interval of 10 seconds, so one addition is certain to have happened before the
  // battle ends.
  seconds(12.0);
  press("w");
  seconds(2.0);
  ASSERT_TRUE(world.prefs().hasKey("userExperience")) << "the result was saved";
  // The match status adds the time as it passes, every 10 s; the board adds nothing on top.
  EXPECT_LE(world.prefs().getFloat("totalGameplayTime"), world.time().timeSinceLevelLoad());
  EXPECT_GE(world.prefs().getFloat("totalGameplayTime"), 9.9f);
}

TEST_F(ResultBoardTest, LevelDecidedAfterAnAutomaticSequenceDoesNotSaveTwice) {
  winPlane& board = result("level05One", Battle{});
  const int money = stored("userMoney");
  board.animateWinPlane(1);
  seconds(1.5);
  EXPECT_EQ(stored("userMoney"), money);
  // The flag is down once the result is saved, which is why running the sequence again changes
  // nothing.
  EXPECT_FALSE(board.saveFlag);
}

TEST_F(ResultBoardTest, AWinOutsideTheCampaignsKeepsItsRewardsButNoRecordOrProgress) {
  winPlane& board = result("endless-01", Battle{});
  EXPECT_GT(stored("userMoney"), 0);
  EXPECT_GT(stored("userExperience"), 0);
  EXPECT_EQ(stored("totalUnitDestroyed"), 10);
  // The storing step counts as done even though it wrote nothing. The digits of "endless-01" read
  // as 1, so a mistaken write would land under the level 1 record checked below.
  EXPECT_TRUE(board.progressStored);
  EXPECT_FALSE(world.prefs().hasKey("playerLevelForCampaign_1"));
  EXPECT_FALSE(world.prefs().hasKey("userRecord_Level_1_Campaign_1"));
}

TEST_F(ResultBoardTest, TheEndlessBattlesBoardLeadsBackToTheCampaignMenu) {
  world.scenes().loadNow("endless-01");
  EXPECT_EQ(world.findObjectOfType<winPlane>()->campaignMenuToLoad, "menu-c#");
}

TEST_F(ResultBoardTest, NextButtonFadesAndLoadsTheCampaignLevelSelection) {
  winPlane& board = result("level05One", Battle{});
  // A handle of its own, so the button can still be examined after the tap without going through
  // the board.
  engine::Handle<engine::GameObject> next(board.nextButton);
  tap(*next);
  EXPECT_TRUE(board.loadTapFlag);
  EXPECT_TRUE(game::MenusState::of(world).canFade);
  EXPECT_EQ(next->transform().localScale(), glm::vec3(3.75f, 0.001f, 1.55f));
  // A second tap during the fade must be ignored. If it counted, the level would be replayed
  // instead of the level selection appearing below.
  tap(*board.reloadButton);
  // The scene changes about a second and a half after the tap, so it is checked shortly before and
  // shortly after.
  seconds(1.4);
  EXPECT_EQ(world.scenes().activeScene().name, "level05One");
  seconds(0.2);
  EXPECT_EQ(world.scenes().activeScene().name, "levelSelection-c#");
}

TEST_F(ResultBoardTest, MenuButtonLoadsTheSameSceneAsNext) {
  winPlane& board = result("level05One", Battle{});
  // The button reads this field when it is tapped, so a changed value decides the scene that is
  // loaded.
  board.campaignMenuToLoad = "menu-c#";
  tap(board.holder->transform().find("__backToMenu")->gameObject());
  seconds(1.6);
  EXPECT_EQ(world.scenes().activeScene().name, "menu-c#");
}

TEST_F(ResultBoardTest, ReplayLoadsTheRunningLevelAgain) {
  Battle b;
  b.result = "LOSE";
  winPlane& board = result("level01One", b);
  // The handle becomes empty when the old board is destroyed, which proves a real reload although
  // the scene's name is unchanged. The plain reference must not be used after that.
  engine::Handle<winPlane> first(&board);
  tap(*board.reloadButton);
  seconds(1.6);
  EXPECT_EQ(world.scenes().activeScene().name, "level01One");
  EXPECT_FALSE(first);
  EXPECT_TRUE(world.findObjectOfType<winPlane>());
}

TEST_F(ResultBoardTest, ButtonsCannotBeTappedWhileTheBoardIsParked) {
  winPlane& board = boardIn("level05One");
  // Shows the buttons by hand, so the tap fails because the board is parked and not because the
  // button is switched off.
  board.holder->setActive(true);
  tap(*board.nextButton);
  seconds(2.0);
  EXPECT_FALSE(board.loadTapFlag);
  EXPECT_EQ(world.scenes().activeScene().name, "level05One");
}

TEST_F(ResultBoardTest, ScanLineSweepsAndWrapsAround) {
  winPlane& board = boardIn("level05One");
  engine::Transform& line = board.scanLine->transform();
  line.setLocalPosition({0.1f, 0.2f, 0.69f});
  board.moveScanLine();
  // One call moves the line by 0.15 per second times a frame of 1/60 second, which is 0.0025.
  EXPECT_NEAR(line.localPosition().z, 0.69f + 0.15f / 60.0f, 1e-5f);
  // From 0.699 the next step would reach 0.7015, past the end at 0.7, so the line starts again at
  // -0.7 with x and y unchanged.
  line.setLocalPosition({0.1f, 0.2f, 0.699f});
  board.moveScanLine();
  EXPECT_EQ(line.localPosition(), glm::vec3(0.1f, 0.2f, -0.7f));
}

TEST_F(ResultBoardTest, SwitchingAGroupReachesObjectsSwitchedOffBelowIt) {
  engine::GameObject& parent = world.createObject("Parent");
  engine::GameObject& child = world.createObject("Child", &parent.transform());
  engine::GameObject& grandchild = world.createObject("Grandchild", &child.transform());
  // Switched off by itself, so turning on only the objects above it would leave it hidden.
  // activateAllChildrens has to set each level of the tree.
  grandchild.setActive(false);
  winPlane::activateAllChildrens(&parent, false);
  EXPECT_FALSE(child.activeSelf());
  winPlane::activateAllChildrens(&parent, true);
  EXPECT_TRUE(grandchild.activeInHierarchy());
}

}  // namespace
}  // namespace flow_test
