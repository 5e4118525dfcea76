// Match status: the decision rules over bases and convoys still under way, the retired sides, the clock
// and the played-time total.
#include "CampaignWorld.h"
#include "engine/prefs/Prefs.h"

namespace campaign_test {
namespace {

using game::gameManager;

// Checks how gameManager decides a level and keeps its clock. Tests place bases and convoys first
// and add the status object last, so that its first check, on the first frame, sees the whole
// battlefield. Further checks follow about once a second, which is why the waits are chosen to end
// just before or just after one. Results are read from the CampaignState shared through the world,
// from the clock's text and from the saved preferences.
class StatusTest : public CampaignWorld {
 protected:
  gameManager& addStatus() {
    engine::GameObject& clock = world.createObject("Clock");
    clock.addComponent<engine::TextMesh>();
    engine::GameObject& object = world.createObject("GameManager");
    // The object stays inactive until the clock text is assigned, so the component does not start
    // up without it.
    object.setActive(false);
    auto& status = object.addComponent<gameManager>();
    status.GUIClockText = &clock;
    object.setActive(true);
    return status;
  }
  void addMovingConvoy(TroopSide side) {
    engine::GameObject& convoy = world.createObject("Convoy");
    // The tag and the side are enough to count as a convoy under way. It has no route or troops,
    // so it can stand in for any side without a battle.
    convoy.setTag("Troop");
    convoy.addComponent<game::troopMover>().troopAlliance = side;
  }
  std::string clockShown() { return world.find("Clock")->getComponent<engine::TextMesh>()->text; }
};

TEST_F(StatusTest, DecisionFollowsWhichSidesStillHaveABaseOrAConvoy) {
  struct Case {
    std::vector<Side> bases;
    std::vector<TroopSide> convoys;
    const char* outcome;  // "running" while undecided
    // The two flags are expected only while the level goes on. In the rows that decide it both
    // stay false, even where the enemy and the outlanders are gone.
    bool enemyLost;
    bool outlanderLost;
  } cases[] = {
      {{Side::captured, Side::neutral, Side::neutral}, {}, "WIN", false, false},
      {{Side::captured, Side::neutral}, {TroopSide::enemy}, "running", false, true},
      {{Side::enemy, Side::neutral}, {TroopSide::player}, "running", false, true},
      {{Side::enemy, Side::neutral}, {}, "LOSE", false, false},
      {{Side::neutral}, {}, "WIN", false, false},  // all three gone at once: the player wins
      {{Side::captured, Side::outlander}, {}, "running", true, false},
      {{Side::captured, Side::enemy, Side::outlander}, {}, "running", false, false},
      {{Side::captured}, {TroopSide::outlander}, "running", true, false},
      {{Side::outlander}, {TroopSide::enemy}, "LOSE", false, false},
  };
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << row++);
    // Outcome and retired sides live in the world's state, so each row starts in a new one.
    newWorld();
    int node = 1;
    for (Side side : c.bases) {
      BaseSetup setup;
      setup.side = side;
      // Every base in a row gets its own node number, counted up from 1.
      setup.node = node++;
      addBase(setup);
    }
    for (TroopSide side : c.convoys) addMovingConvoy(side);
    addStatus();
    frames(1);
    // winOrLose already reads "LOSE" when a level starts, so it means something only once
    // GameIsFinished is set. An undecided row is therefore compared as "running".
    EXPECT_EQ(game::CampaignState::of(world).GameIsFinished ? game::CampaignState::of(world).winOrLose : std::string("running"), c.outcome);
    EXPECT_EQ(game::ResultBoardState::of(world).isActiveToSlideIn, game::CampaignState::of(world).GameIsFinished);
    EXPECT_EQ(game::CampaignState::of(world).enemyLost, c.enemyLost);
    EXPECT_EQ(game::CampaignState::of(world).outlanderLost, c.outlanderLost);
  }
}

TEST_F(StatusTest, LevelIsNotLostWhileThePlayersLastConvoyIsUnderWay) {
  BaseSetup enemy;
  enemy.side = Side::enemy;
  // One defender against a convoy of eight makes the capture certain.
  enemy.garrison = 1;
  game::baseManager& target = addBase(enemy);
  BaseSetup start;
  start.side = Side::neutral;
  start.node = 2;
  start.position = {0, 0, -3};
  game::baseManager& from = addBase(start);
  addConvoy(TroopSide::player, TroopKind::aerial, 8, from, target);
  addStatus();
  // Covers the first check and the one about a second later. The player owns no base at either, so
  // only the convoy keeps the level from being lost.
  seconds(1.2);
  EXPECT_FALSE(game::CampaignState::of(world).GameIsFinished);
  seconds(1.0);  // the convoy has taken the enemy's last base; the next check decides
  EXPECT_TRUE(game::CampaignState::of(world).GameIsFinished);
  EXPECT_EQ(game::CampaignState::of(world).winOrLose, "WIN");
  const float decidedAt = game::CampaignState::of(world).gameFinishTime;
  // The capture falls between two checks, so the decision comes with the one at about 2 seconds.
  EXPECT_GT(decidedAt, 1.9f);
  seconds(1.0);
  // The finish time is not frozen at the decision; it goes on following the time since the level
  // was loaded.
  EXPECT_NEAR(game::CampaignState::of(world).gameFinishTime, world.time().timeSinceLevelLoad(), 1e-5f);
}

TEST_F(StatusTest, ChecksRunOncePerPeriodAndRetiredSidesStayRetired) {
  addBase({});
  BaseSetup outlander;
  outlander.side = Side::outlander;
  outlander.node = 2;
  game::baseManager& theirs = addBase(outlander);
  addStatus();
  frames(1);
  EXPECT_TRUE(game::CampaignState::of(world).enemyLost);
  EXPECT_EQ(game::CampaignState::of(world).totalOutlanderBase.size(), 1u);
  // Gives the enemy a base again after it has been retired, and takes the outlanders' only one
  // away.
  theirs.baseAlliance = Side::enemy;
  seconds(0.5);
  EXPECT_EQ(game::CampaignState::of(world).totalOutlanderBase.size(), 1u);  // no check between two periods
  // 1.1 seconds in all, so one more check has run. It retires the outlanders but does not bring
  // the enemy back.
  seconds(0.6);
  EXPECT_TRUE(game::CampaignState::of(world).totalOutlanderBase.empty());
  EXPECT_TRUE(game::CampaignState::of(world).enemyLost);
  EXPECT_TRUE(game::CampaignState::of(world).outlanderLost);
}

TEST_F(StatusTest, LevelStartResetsTheCountersAndTheOutcome) {
  game::CampaignState::of(world).unitDestroyed = 3;
  game::CampaignState::of(world).unitLost = 4;
  game::CampaignState::of(world).baseCaptured = 5;
  game::CampaignState::of(world).baseLost = 6;
  game::CampaignState::of(world).successfullRetreat = 7;
  game::CampaignState::of(world).bonusUsed = 8;
  game::CampaignState::of(world).GameIsFinished = true;
  game::CampaignState::of(world).winOrLose = "WIN";
  game::CampaignState::of(world).enemyLost = game::CampaignState::of(world).outlanderLost = true;
  game::CampaignState::of(world).isCampaign = false;
  game::CampaignState::of(world).gameFinishTime = 12.0f;
  // The reset happens as the status object becomes active; no frame is run before the values are
  // read.
  addStatus();
  EXPECT_EQ(game::CampaignState::of(world).unitDestroyed + game::CampaignState::of(world).unitLost + game::CampaignState::of(world).baseCaptured + game::CampaignState::of(world).baseLost +
                game::CampaignState::of(world).successfullRetreat + game::CampaignState::of(world).bonusUsed,
            0);
  EXPECT_FALSE(game::CampaignState::of(world).GameIsFinished);
  EXPECT_EQ(game::CampaignState::of(world).winOrLose, "LOSE");
  EXPECT_FALSE(game::CampaignState::of(world).enemyLost || game::CampaignState::of(world).outlanderLost);
  EXPECT_TRUE(game::CampaignState::of(world).isCampaign);
  EXPECT_EQ(game::CampaignState::of(world).gameFinishTime, 0.0f);
}

TEST_F(StatusTest, ClockShowsWholeMinutesAndSecondsRoundedUp) {
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {{0.0f, "00 : 00"},  {0.3f, "00 : 01"},  {59.0f, "00 : 59"},    {60.0f, "01 : 00"},
               {89.5f, "01 : 30"}, {95.2f, "01 : 36"}, {3599.5f, "60 : 00"}, {6000.0f, "100 : 00"}};
  // Seconds are rounded up before they are split: 89.5 becomes 90, shown as 01 : 30, and 3599.5
  // becomes 3600. Minutes do not roll over into hours, so 6000 seconds give three digits.
  for (const auto& c : cases) EXPECT_EQ(gameManager::clockText(c.seconds), c.text) << c.seconds;
}

TEST_F(StatusTest, ClockRunsFromTheLevelStartAndFollowsTheFinishTimeOnceDecided) {
  addBase({});
  BaseSetup enemy;
  enemy.side = Side::enemy;
  enemy.node = 2;
  addBase(enemy);
  gameManager& status = addStatus();
  seconds(2.5);
  EXPECT_EQ(clockShown(), "00 : 03");
  // The seconds part is stored already rounded up: 2.5 has become 3.
  EXPECT_EQ(status.displaySeconds, 3.0f);
  EXPECT_EQ(status.displayMinutes, 0.0f);
  // Set by hand, because with a base on each side the checks would not decide the level.
  game::CampaignState::of(world).GameIsFinished = true;
  seconds(1.0);
  EXPECT_EQ(clockShown(), "00 : 04");
  EXPECT_EQ(status.finalTimeOut, "00 : 04");
}

TEST_F(StatusTest, PlayedTimeIsAddedToTheSavedTotalInTenSecondSteps) {
  world.prefs().setFloat("totalGameplayTime", 100.0f);
  addBase({});
  addStatus();
  // The first frame saves at once, adding just its own length to the stored 100.
  frames(1);
  const float first = world.prefs().getFloat("totalGameplayTime");
  EXPECT_NEAR(first, 100.0f + static_cast<float>(kFrame), 1e-4f);
  // A little over 9.9 seconds have been played, short of the next step, so the stored total must
  // not have moved.
  seconds(9.9);
  EXPECT_FLOAT_EQ(world.prefs().getFloat("totalGameplayTime"), first);
  // Passes the ten-second mark, and the time gathered since the first save is added in one go.
  seconds(0.2);
  EXPECT_NEAR(world.prefs().getFloat("totalGameplayTime"), 100.0f + 10.0f + 2 * kFrame, 0.05f);
  game::CampaignState::of(world).GameIsFinished = true;  // decided levels keep counting
  seconds(10.0);
  // Two full steps on top of 100. The tolerance leaves room for the few frames by which a save can
  // come after its mark.
  EXPECT_NEAR(world.prefs().getFloat("totalGameplayTime"), 120.0f, 0.15f);
}

}  // namespace
}  // namespace campaign_test
