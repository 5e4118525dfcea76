// The battle's flow: castle sums and bars, defeat, the four victory rules, the end panels, the unlock of
// the next level, surrender and the castle's fall.
#include <gtest/gtest.h>

#include <map>

#include "FieldWorld.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field_battle/Manager.h"

namespace field_test {
namespace {

// Runs the battle manager from its first frame to the end of a battle and checks castle sums,
// panels, time scale and the saved level. battle() creates the named texts, bars and panels before
// it adds the manager, and tests that need castles place them before calling it. A frame lets the
// manager start; a test then changes lives, kills or time and runs further frames to read the
// outcome. The rig is separate from the gtest fixture so that table tests can build a fresh world
// for each case.
struct BattleRig : FieldRig {
  // A goal of 0 is no goal: with (false, 0, 0) even the fall of all enemy castles wins nothing.
  // The goals are written after the component is added but before a frame runs.
  game::Manager& battle(bool destroyCastle, int killEnemies, int timeSeconds) {
    for (const char* name : {"Player castle strength text", "Enemy castle strength text"})
      texts[name] = &world.createObject(name).addComponent<engine::Text>();
    for (const char* name : {"Player castle strength bar", "Enemy castle strength bar"})
      bars[name] = &world.createObject(name).addComponent<engine::Image>();
    gameOverPanel = &world.createObject("Game over panel");
    victoryPanel = &world.createObject("Victory panel");
    gamePanel = &world.createObject("Game panel");
    mission = &world.createObject("Mission");
    mission->addComponent<engine::Text>();
    auto& m = world.createObject("Manager").addComponent<game::Manager>();
    m.destroyCastle = destroyCastle;
    m.killEnemies = killEnemies;
    m.timeSeconds = timeSeconds;
    return m;
  }

  // Filled by battle() and keyed by object name. Looking up any other name with operator[] inserts
  // a null pointer, so the names must match exactly.
  std::map<std::string, engine::Text*> texts;
  std::map<std::string, engine::Image*> bars;
  engine::GameObject* gameOverPanel = nullptr;
  engine::GameObject* victoryPanel = nullptr;
  engine::GameObject* gamePanel = nullptr;
  engine::GameObject* mission = nullptr;
};

struct BattleFlowTest : ::testing::Test, BattleRig {};

TEST_F(BattleFlowTest, StrengthsAreSumsOfLivingCastlesShownAsWholeNumbersAndBars) {
  castle("Player Castle", {0, 0, -40}, 300.0f);
  game::Castle& a = castle("Enemy Castle", {-20, 0, 40}, 200.0f);
  castle("Enemy Castle", {20, 0, 40}, 200.0f);
  battle(true, 0, 0);
  frames();
  EXPECT_TRUE(gamePanel->activeSelf());
  EXPECT_FALSE(gameOverPanel->activeSelf());
  // Lowered only after a first frame, so the bar is measured against the starting total of 400.
  // The sum is now 99.7 + 200 = 299.7, and the text drops the fraction instead of rounding to 300.
  a.lives = 99.7f;
  frames();
  EXPECT_EQ(texts["Enemy castle strength text"]->text, "299");
  EXPECT_EQ(texts["Player castle strength text"]->text, "300");
  EXPECT_NEAR(bars["Enemy castle strength bar"]->fillAmount, 299.7f / 400.0f, 1e-5f);
  EXPECT_EQ(bars["Player castle strength bar"]->fillAmount, 1.0f);
}

TEST_F(BattleFlowTest, ASideWithoutCastlesShowsAnEmptyBarAndZero) {
  castle("Player Castle", {0, 0, -40}, 300.0f);
  battle(false, 0, 0);
  frames(2);
  EXPECT_EQ(texts["Enemy castle strength text"]->text, "0");
  // A share of a zero total must come out as 0. A division of 0 by 0 would give NaN, which fails
  // this comparison.
  EXPECT_EQ(bars["Enemy castle strength bar"]->fillAmount, 0.0f);
}

TEST_F(BattleFlowTest, VictoryRules) {
  struct Case {
    const char* what;
    bool destroyCastle;
    int killEnemies, timeSeconds;
    int kills;           // enemies killed before the checked frame
    double seconds;      // battle time run
    bool castlesFallen;
    bool victory;
  };
  // With the castle goal set, reaching the kill goal also wins while the castle still stands.
  // Without it, kills and time must both be met when both are given. Kills count from the goal
  // upwards, so 14 of 10 wins and 9 does not.
  const Case cases[] = {
      {"castles down, castle goal", true, 0, 0, 0, 0.1, true, true},
      {"castles down, no castle goal", false, 0, 0, 0, 0.1, true, false},
      {"kill goal reached before the castle falls", true, 10, 0, 10, 0.1, false, true},
      {"kill goal passed by a bomb in one frame", false, 10, 0, 14, 0.1, false, true},
      {"kill goal short by one", false, 10, 0, 9, 0.1, false, false},
      {"time goal not yet passed", false, 0, 2, 0, 1.9, false, false},
      {"time goal passed", false, 0, 2, 0, 2.05, false, true},
      {"kills and time, time short", false, 3, 2, 3, 1.9, false, false},
      {"kills and time, kills short", false, 3, 2, 2, 2.05, false, false},
      {"kills and time, both", false, 3, 2, 3, 2.05, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, since a victory stops the clock and leaves its panel open.
    BattleRig rig;
    rig.castle("Player Castle", {0, 0, -40}, 300.0f);
    game::Castle& enemyCastle = rig.castle("Enemy Castle", {0, 0, 40}, 300.0f);
    rig.battle(c.destroyCastle, c.killEnemies, c.timeSeconds);
    rig.seconds(c.seconds);
    // A time goal may already have been won during the run, so only the other cases must still be
    // undecided here.
    if (c.timeSeconds <= 0) {
      ASSERT_FALSE(rig.state().victory);
    }
    // The castle's fall and the kills are set after the run, so that the single frame below
    // decides the case.
    if (c.castlesFallen) enemyCastle.lives = 0.0f;
    rig.state().enemiesKilled = c.kills;
    rig.frames();
    EXPECT_EQ(rig.state().victory, c.victory);
    EXPECT_EQ(rig.victoryPanel->activeSelf(), c.victory);
    EXPECT_EQ(rig.gamePanel->activeSelf(), !c.victory);
    EXPECT_EQ(rig.world.time().timeScale(), c.victory ? 0.0f : 1.0f);
  }
}

TEST_F(BattleFlowTest, TimeGoalWinsInTheFirstFrameStrictlyPastIt) {
  castle("Player Castle", {0, 0, -40}, 300.0f);
  game::Manager& m = battle(false, 0, 1);
  while (!state().victory && world.framesRun() < 200) frames();
  EXPECT_GT(m.time, 1.0f);
  // One frame earlier the time had not passed the goal, so victory came in the first possible
  // frame. The 1e-6 allows for float rounding.
  EXPECT_LT(m.time - static_cast<float>(kFrame), 1.0f + 1e-6f);
}

TEST_F(BattleFlowTest, KillsFromSoldierDeathsWinTheKillGoal) {
  castle("Player Castle", {0, 0, -40}, 300.0f);
  castle("Enemy Castle", {0, 0, 40}, 300.0f);
  battle(true, 3, 0);
  SoldierSetup still;
  still.speed = 0.0f;
  still.damage = 0.0f;
  std::vector<game::Character*> foes;
  for (int i = 0; i < 4; ++i) foes.push_back(&enemy({-30.0f + 15.0f * i, 0, 0}, still));
  frames();
  for (auto* f : foes) f->lives = 0.0f;  // four die in one frame, after the battle's own update
  // The first frame counts the deaths and the second gives the battle an update that sees them.
  // Four kills pass the goal of 3 although the enemy castle stands.
  frames(2);
  EXPECT_EQ(state().enemiesKilled, 4);
  EXPECT_TRUE(state().victory);
}

TEST_F(BattleFlowTest, DefeatAndVictoryInOneFrameOpenBothPanels) {
  game::Castle& mine = castle("Player Castle", {0, 0, -40}, 300.0f);
  game::Castle& theirs = castle("Enemy Castle", {0, 0, 40}, 300.0f);
  battle(true, 0, 0);
  frames();
  // Both castles run out between two frames, so one update sees both results. Finding the defeat
  // must not keep it from finding the victory.
  mine.lives = 0.0f;
  theirs.lives = -5.0f;
  frames();
  EXPECT_TRUE(state().gameOver);
  EXPECT_TRUE(state().victory);
  EXPECT_TRUE(gameOverPanel->activeSelf());
  EXPECT_TRUE(victoryPanel->activeSelf());
  EXPECT_FALSE(gamePanel->activeSelf());
}

TEST_F(BattleFlowTest, CastleFallsWhenItsLifeIsGoneDuringTheBattle) {
  castle("Player Castle", {0, 0, -40}, 300.0f);
  // A handle turns empty when its object is removed, where a plain pointer would dangle after the
  // fall.
  engine::Handle<engine::GameObject> theirs = &castle("Enemy Castle", {0, 0, 40}, 300.0f).gameObject();
  // Keeps the castle goal unmet, so that the battle is still running when the other castle is
  // removed.
  castle("Enemy Castle", {20, 0, 40}, 300.0f);
  battle(true, 0, 0);
  frames();
  theirs->getComponent<game::Castle>()->lives = -1.0f;
  frames();
  EXPECT_FALSE(theirs);
  EXPECT_FALSE(state().victory);
}

TEST_F(BattleFlowTest, VictoryUnlocksTheNextLevelOnlyFromTheFrontier) {
  struct Case {
    const char* unlocked;
    const char* current;
    const char* after;
  };
  // The unlocked level rises by one from its own value, not to the one after the current level: 3
  // with 9 gives 4, not 10. Winning level 2 with 4 unlocked changes nothing, and a stored value
  // that is no number, "x", is left as it is.
  const Case cases[] = {{"3", "3", "4"}, {"4", "2", "4"}, {"", "5", "2"}, {"", "", "2"},
                        {"2", "", "2"}, {"x", "3", "x"}, {"3", "9", "4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("unlocked \"") + c.unlocked + "\", current \"" + c.current + "\"");
    BattleRig rig;
    rig.world.prefs().setString("VexUnlockedLevel", c.unlocked);
    rig.world.prefs().setString("VexCurrentLevel", c.current);
    rig.castle("Player Castle", {0, 0, -40}, 300.0f);
    rig.battle(true, 0, 0);  // no enemy castle: won in the first frame
    // Runs on after the win to show that the unlock happens once. In the row with 3 and 9 a repeat
    // in each frame would climb past 4.
    rig.frames(3);
    EXPECT_TRUE(rig.victoryPanel->activeSelf());
    EXPECT_EQ(rig.world.prefs().getString("VexUnlockedLevel"), c.after);
  }
}

TEST_F(BattleFlowTest, SurrenderOpensTheDefeatPanelAtTheNextUpdateAndSavesNothing) {
  castle("Player Castle", {0, 0, -40}, 300.0f);
  game::Castle& theirs = castle("Enemy Castle", {0, 0, 40}, 300.0f);
  game::Manager& m = battle(true, 0, 0);
  frames();
  const int keys = world.prefs().keyCount();
  // Stops the clock at once but leaves the panel to the manager's next update, which still runs at
  // time scale 0.
  m.surrender();
  EXPECT_EQ(world.time().timeScale(), 0.0f);
  EXPECT_FALSE(gameOverPanel->activeSelf());
  frames();
  EXPECT_TRUE(gameOverPanel->activeSelf());
  EXPECT_EQ(world.prefs().keyCount(), keys);

  // After the end a castle whose life runs out stays where it stood.
  theirs.lives = -5.0f;
  frames();
  // The castle may still be read directly only because it is not removed once the battle is over.
  EXPECT_TRUE(theirs.gameObject().activeSelf());
  EXPECT_EQ(theirs.lives, -5.0f);
}

TEST_F(BattleFlowTest, TheBriefingNamesTheGoals) {
  struct Case {
    bool destroyCastle;
    int kills, seconds;
    const char* text;
  };
  // The castle goal hides the other two. The dashed list appears only when both kills and time are
  // asked for; a single goal stands without a dash.
  const Case cases[] = {{true, 10, 60, "Destroy the enemy castles"},
                        {false, 10, 60, "- Kill 10 enemies. \n- Battle at least 60 seconds."},
                        {false, 10, 0, "Kill 10 enemies."},
                        {false, 0, 60, "Battle at least 60 seconds."},
                        {false, 0, 0, ""}};
  for (const Case& c : cases) {
    BattleRig rig;
    rig.battle(c.destroyCastle, c.kills, c.seconds);
    rig.frames();
    EXPECT_EQ(rig.mission->getComponent<engine::Text>()->text, c.text);
  }
}

}  // namespace
}  // namespace field_test

namespace field_test {
namespace {

TEST_F(BattleFlowTest, ToggleButtonsAndTheMinimapCondition) {
  castle("Player Castle", {0, 0, -40}, 300.0f);
  castle("Enemy Castle", {0, 0, 40}, 300.0f);
  engine::GameObject& units = world.createObject("Character panel");
  engine::GameObject& show = world.createObject("Show");
  engine::Text& unitsLabel = world.createObject("hide units", &show.transform()).addComponent<engine::Text>();
  engine::Text& mapLabel = world.createObject("hide minimap", &show.transform()).addComponent<engine::Text>();
  engine::GameObject& map = world.createObject("Minimap");
  engine::GameObject& settings = world.createObject("Settings menu");
  settings.setActive(false);
  state().settingsMenu = &settings;
  game::Manager& m = battle(true, 0, 0);
  m.Minimap = &map;
  frames();
  // The map object was created active, so it is the manager's first update that hides it: the
  // minimap starts switched off.
  EXPECT_FALSE(map.activeSelf());

  m.showHideUnits();
  EXPECT_FALSE(units.activeSelf());
  EXPECT_EQ(unitsLabel.text, "+");
  m.showHideUnits();
  EXPECT_TRUE(units.activeSelf());
  EXPECT_EQ(unitsLabel.text, "-");

  // Changes the label at once, while the map itself follows in the next update. It shows only when
  // switched on, with the settings menu closed and the battle not ended.
  m.showHideMinimap();
  EXPECT_EQ(mapLabel.text, "-");
  frames();
  EXPECT_TRUE(map.activeSelf());
  settings.setActive(true);  // the settings menu covers it
  frames();
  EXPECT_FALSE(map.activeSelf());
  settings.setActive(false);
  frames();
  EXPECT_TRUE(map.activeSelf());
  m.surrender();  // and so does an end panel
  frames();
  EXPECT_FALSE(map.activeSelf());
  // The switch and its label still respond after the battle has ended.
  m.showHideMinimap();
  EXPECT_EQ(mapLabel.text, "+");
}

}  // namespace
}  // namespace field_test
