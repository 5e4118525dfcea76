// The campaign levels as shipped, played through taps only: a scripted order on level01One, and the real
// executable played headless by the autoplayer until the level is decided.
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>

#include <gmock/gmock.h>

#include "CampaignWorld.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "game/campaign/CampaignSceneCheck.h"
#include "support/CommandRun.h"

namespace campaign_test {
namespace {

using game::baseManager;
using game::gameManager;

// Runs the shipped levels three ways. Some tests load a level into the fixture's world and inspect
// it or step it frame by frame. One feeds scripted taps through the input system, so that an order
// reaches the battle as a player's would. The last tests start the real executable and read the
// "report:" lines it prints. Bases are found by their node id and turned into screen points for
// the taps, which needs a loaded level with its camera in place.
class LevelPlayTest : public CampaignWorld {
 protected:
  void load(const std::string& level) {
    // A player who has seen the first level's lesson: these cases play the battle itself.
    world.prefs().setInt("firstLevelTutorialSeen", 1);
    world.scenes().loadBuildList();
    world.scenes().loadNow(level);
  }
  /// The level's base that started out at this node.
  baseManager& node(int id) {
    // Each object tagged "Base" must carry a baseManager, because its result is read unchecked. An
    // unknown id throws, which fails the test at once instead of handing back a null base.
    for (auto* object : world.findGameObjectsWithTag("Base"))
      if (auto* base = baseManager::of(object); base->nodeID == id) return *base;
    throw std::runtime_error("no base with node " + std::to_string(id));
  }
  glm::vec2 screenPoint(baseManager& base) {
    // Projects through the main camera and drops the depth. The result is a snapshot: it stays
    // right for a later tap only while the camera and the base keep their places.
    const glm::vec3 s = engine::Camera::main(world)->worldToScreenPoint(base.transform().position());
    return {s.x, s.y};
  }
  /// Plays the script until `untilSeconds` of game time, as the headless front end would.
  void play(engine::ScriptedInput& script, double untilSeconds) {
    // The limit is an absolute time on the level's clock, not a duration, so a second call with a
    // larger value carries on where the first one stopped. The script's taps are timed by the
    // real-time clock instead.
    while (world.time().time() < untilSeconds) {
      // The order matters: the input frame is opened, the script puts its due taps into it, and
      // only then does the world's frame act on them.
      world.input().beginFrame(static_cast<float>(kFrame));
      script.feed(world.input(), world.time().realtimeSinceStartup());
      world.frame(kFrame);
    }
  }
};

TEST_F(LevelPlayTest, EveryLevelHasWhatTheBattlefieldNeeds) {
  world.scenes().loadBuildList();
  std::vector<std::string> levels;
  // The whole name has to match: "level01One" is taken, while a menu scene such as "start" is left
  // out.
  for (const auto& name : world.scenes().buildList())
    if (std::regex_match(name, std::regex("level[0-9]{2}(One|Two)"))) levels.push_back(name);
  // An assert, because with fewer names the loop below would simply check fewer levels.
  ASSERT_EQ(levels.size(), 20u);
  // Campaign One brings in aerial bases, the outlanders and backup waves somewhere along the way.
  bool aerialSeen = false, outlandersSeen = false, wavesSeen = false;
  for (const auto& level : levels) {
    SCOPED_TRACE(level);
    load(level);
    EXPECT_THAT(game::checkCampaignScene(level, world), testing::IsEmpty());
    std::set<Side> sides;
    bool aerial = false;
    // No frame has run since the load, so these are the sides and kinds the level starts with.
    for (const auto& object : game::SceneGraphState::of(world).basesInTheScene) {
      sides.insert(baseManager::of(object)->baseAlliance);
      aerial = aerial || baseManager::of(object)->baseAppliance == Kind::aerial;
    }
    EXPECT_TRUE(sides.count(Side::captured) && sides.count(Side::enemy));
    // Levels ending in "Two" get the per-level checks above but do not count towards the three
    // sightings.
    if (level.ends_with("One")) {
      aerialSeen = aerialSeen || aerial;
      outlandersSeen = outlandersSeen || sides.count(Side::outlander) == 1;
      // Once a level with waves has been found, the short circuit skips the lookup. Until then
      // each "One" level must hold an enemyMastermind, because the result is dereferenced
      // directly.
      wavesSeen = wavesSeen || world.findObjectOfType<game::enemyMastermind>()->useNewWave;
    }
  }
  EXPECT_TRUE(aerialSeen);
  EXPECT_TRUE(outlandersSeen);
  EXPECT_TRUE(wavesSeen);
}

TEST_F(LevelPlayTest, LevelCheckNamesWhatAMapIsMissing) {
  engine::WorldConfig config;
  config.assetsDir = GARRISON_TEST_FIXTURES "/campaign";
  // A second world with its own assets folder, so the faulty map does not touch the fixture's
  // world.
  engine::World broken(config);
  broken.scenes().loadFileNow("scenes/broken.json", "broken");
  const auto problems = game::checkCampaignScene("broken", broken);
  const std::string level = "campaign level \"broken\": ";
  // A superset match: further problems may be reported for this map, but each of these must be
  // among them, word for word.
  EXPECT_THAT(problems, testing::IsSupersetOf({
                            level + "no camera tagged \"MainCamera\"",
                            level + "no background tagged \"Deactivator\"",
                            level + "no object tagged \"GlobalTouchManager\" with a globalTouchManager",
                            level + "no gameManager",
                            level + "node 2 is used by two bases, at (0, 0) and at (0, 0)",
                            level + "ground base node 1: the route to node 2 has no waypoints",
                            level + "ground base node 1 has no route to node 3",
                            level + "ground base node 1 reaches node 4, which no base has",
                        }));
  // This test loads no scene into the fixture's world, and the check must then stay silent instead
  // of listing everything a battlefield needs.
  EXPECT_THAT(game::checkCampaignScene("empty", world), testing::IsEmpty());
}

TEST_F(LevelPlayTest, ScriptedTapsCaptureANeutralBaseOnLevelOne) {
  load("level01One");
  baseManager& home = node(1);
  baseManager& target = node(3);
  ASSERT_EQ(home.baseAlliance, Side::captured);
  ASSERT_EQ(target.baseAlliance, Side::neutral);
  ASSERT_EQ(target.baseCurrentPopulation, 8);
  // Kept as a copy, because capturing a base renames it: the target takes on a player name below,
  // while this base must still have the name it started with.
  const std::string homeName = home.gameObject().name();
  EXPECT_THAT(homeName, testing::StartsWith("__PlayerGroundBase_"));

  engine::ScriptedInput script;
  // Two taps on the player's own base and one on the neutral base make up a single order. The
  // points are worked out here, before any frame has run.
  script.tap(1.0, screenPoint(home)).tap(1.5, screenPoint(home)).tap(2.0, screenPoint(target));
  // Stops 0.2 seconds after the last tap, while the convoy is still on the road and can be
  // examined.
  play(script, 2.2);
  std::vector<engine::GameObject*> convoys;
  for (auto* object : world.findGameObjectsWithTag("Troop"))
    if (object->getComponent<game::troopMover>()->troopAlliance == TroopSide::player) convoys.push_back(object);
  ASSERT_EQ(convoys.size(), 1u);
  auto* convoy = convoys[0]->getComponent<game::troopMover>();
  EXPECT_THAT(convoys[0]->name(), testing::StartsWith("PlayerGroundTroop_"));
  // Copied out now, since the convoy is gone by the time the survivors are counted.
  const int sent = convoy->troopPower;
  EXPECT_EQ(sent, 16);  // the whole garrison: 15 and one born in the first second and a half
  // The garrison has left, but one unit may have been born since the order.
  EXPECT_LE(home.baseCurrentPopulation, 1);
  EXPECT_TRUE(convoy->pathToFollow);
  EXPECT_FALSE(game::TouchState::of(world).selectedBase);

  // A handle turns false once its object is destroyed, whereas the raw pointer in convoys would be
  // left dangling.
  engine::Handle<engine::GameObject> underWay(convoys[0]);
  // The taps are used up by now; this lets the convoy travel, fight and settle until second 15 of
  // the level.
  play(script, 15.0);
  EXPECT_FALSE(underWay);
  EXPECT_EQ(target.baseAlliance, Side::captured);
  EXPECT_THAT(target.gameObject().name(), testing::StartsWith("__PlayerGroundBase_"));
  EXPECT_EQ(home.gameObject().name(), homeName);
  // 16 sent against 8 defenders leaves 8, so the base holds at least 8. The same fight explains
  // the counters below: 8 destroyed and none lost.
  EXPECT_GE(target.baseCurrentPopulation, sent - 8);  // the survivors, and what grew since
  EXPECT_EQ(game::CampaignState::of(world).baseCaptured, 1);
  EXPECT_EQ(game::CampaignState::of(world).unitDestroyed, 8);
  EXPECT_EQ(game::CampaignState::of(world).unitLost, 0);
  EXPECT_FALSE(game::CampaignState::of(world).GameIsFinished);
}

TEST_F(LevelPlayTest, ThreeTimesTheSpeedDecidesALevelInAThirdOfTheFrames) {
  // Level one left to its commander: at 1× and at 3× the same side wins, in a third of the frames (4,698
  // against 1,576 when written). Growth and the commander's timers count whole frames, so the three times
  // longer frames come out a few frames apart.
  struct Outcome {
    int frames;
    std::string result;
    float finishedAt;
  };
  auto playAt = [&](int speed) {
    // A new world for each speed, so the second game does not start from the state the first one
    // ended in. The speed is stored before the level loads.
    newWorld();
    world.prefs().setInt("gameSpeed", speed);
    load("level01One");
    int n = 0;
    // The cap of 36,000 frames is ten minutes of play at normal speed and keeps an undecided game
    // from looping forever.
    while (!game::CampaignState::of(world).GameIsFinished && n < 60 * 600) {
      frames(1);
      ++n;
    }
    return Outcome{n, game::CampaignState::of(world).winOrLose, game::CampaignState::of(world).gameFinishTime};
  };
  const Outcome normal = playAt(1);
  const Outcome fast = playAt(3);
  ASSERT_LT(normal.frames, 60 * 600) << "the level is decided";
  EXPECT_EQ(fast.result, normal.result);
  // With the counts noted above, 1,576 × 3 = 4,728 against 4,698: a difference of 30, where 2%
  // allows about 94. A fast game that ran into the cap would miss this by far.
  EXPECT_NEAR(fast.frames * 3.0, normal.frames, normal.frames * 0.02);
  // At triple speed a frame covers 3/60 = 1/20 second of game time, so 1,576 frames come to 78.8
  // seconds.
  EXPECT_NEAR(fast.finishedAt, fast.frames / 20.0, 0.2) << "the board's duration is game time";
}

std::string run(const std::string& arguments) {
  // The process id keeps test processes running side by side out of each other's data. The folder
  // is removed after the run, so the next call starts with an empty one.
  const auto dataDir = std::filesystem::temp_directory_path() / ("garrison-campaign-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dataDir);
  // Only standard output is kept, so messages on the error stream cannot mix with the report lines
  // the tests search.
  const std::string command =
      std::string(GARRISON_EXECUTABLE) + " --headless --data-dir " + dataDir.string() + " " + arguments + " 2>/dev/null";
  std::string out = test_support::runCommand(command).output;
  std::filesystem::remove_all(dataDir);
  return out;
}

TEST_F(LevelPlayTest, AutoplayedLevelOneIsDecidedAndReported) {
  const std::string out = run("--scene level01One --autoplay --seed 1 --until-decided --max-game-seconds 1200");
  std::smatch outcome;
  // Either side may win. What fails is a report of "running", which would mean the time limit came
  // before a decision.
  ASSERT_TRUE(std::regex_search(out, outcome, std::regex("report: winOrLose=(WIN|LOSE)\n"))) << out;
  EXPECT_THAT(out, testing::ContainsRegex("report: gameFinishTime=[0-9.]+\n"));
  for (const char* counter : {"unitDestroyed", "unitLost", "baseCaptured", "baseLost", "successfullRetreat"})
    EXPECT_THAT(out, testing::ContainsRegex(std::string("report: ") + counter + "=[0-9]+\n"));
  // The first digit must not be zero, so "0" fails while "3" and "10" pass.
  EXPECT_THAT(out, testing::ContainsRegex("report: baseCaptured=[1-9][0-9]*\n"));  // it did play
}

TEST_F(LevelPlayTest, RunCutShortReportsTheLevelStillRunning) {
  // Without --until-decided the run ends at its 20-second limit, too early for a decision, so the
  // finish time is still 0.
  const std::string out = run("--scene level02One --autoplay --seed 2 --max-game-seconds 20");
  EXPECT_THAT(out, testing::HasSubstr("report: winOrLose=running\n"));
  EXPECT_THAT(out, testing::HasSubstr("report: gameFinishTime=0\n"));
}

}  // namespace
}  // namespace campaign_test
