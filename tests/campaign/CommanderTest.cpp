// The two computer commanders: source, target and strength choices with a seeded generator, the timing of
// their steps, the backup-wave decision and waves, and where the outlanders differ from the enemy.
#include <functional>

#include <gmock/gmock.h>

#include "CampaignWorld.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/campaign/battlefield/waveCircleManager.h"
#include "game/campaign/opponents/outlanderMastermind.h"

namespace campaign_test {
namespace {

using game::baseManager;
using game::enemyMastermind;
using game::outlanderMastermind;

// A convoy reduced to what the cases check. The target is the destination's object, so it can be
// compared by address with a base made earlier, and it stays null for a convoy without a
// destination.
struct Order {
  engine::GameObject* target = nullptr;
  int strength = 0;
  std::string name;
};

class CommanderTest : public CampaignWorld {
 protected:
  // The commander is built on an inactive object so that its fields are filled in before it wakes.
  // `configure` runs after the defaults below and can override them, as the cases that switch the
  // outlanders off or set a wild chance do.
  template <class C>
  C& addCommander(const std::function<void(C&)>& configure = {}) {
    engine::GameObject& object = world.createObject("Commander");
    object.setActive(false);
    C& commander = object.template addComponent<C>();
    commander.troops = troopTemplate(std::is_same_v<C, enemyMastermind> ? "enemyTroop" : "outlanderTroop");
    // A zero chance rules out a wild source but the draw is still taken from the generator, so
    // predicates given to seedWhere have to skip one value before they reach R.
    commander.chanceForWildSelection = 0.0f;
    if constexpr (std::is_same_v<C, outlanderMastermind>) commander.outlanderIsInTheScene = true;
    if (configure) configure(commander);
    object.setActive(true);
    return commander;
  }

  // The node number also serves as the x position, so bases with different nodes stand apart.
  // Reach works one way: a base that should send back needs its own list.
  baseManager& base(Side side, int garrison, int node, std::vector<int> reach = {}, Kind kind = Kind::ground) {
    BaseSetup setup;
    setup.side = side;
    setup.garrison = garrison;
    // Well above the garrisons used here, so a case can give a base 40 or 90 troops without
    // meeting the limit.
    setup.capacity = 200;
    setup.node = node;
    setup.reach = std::move(reach);
    setup.kind = kind;
    setup.position = {static_cast<float>(node), 0, 0};
    return addBase(setup);
  }

  /// Seeds the shared generator with the first seed whose draws satisfy `wanted`.
  void seedWhere(const std::function<bool(engine::Random&)>& wanted) {
    // A twin started from the same seed yields the same values the world's generator will, so the
    // predicate must take its draws in the order the commander does. Call this after the world is
    // set up and just before the step, since a draw in between would shift the sequence.
    for (std::uint32_t seed = 1; seed < 10000; ++seed) {
      engine::Random twin(seed);
      if (wanted(twin)) {
        world.random().seed(seed);
        return;
      }
    }
    // FAIL returns from this helper alone; the calling case carries on with the generator as it
    // was.
    FAIL() << "no seed gives those draws";
  }

  // Collects the convoys present in the world, not just those of the latest step, so a case that
  // expects one order needs a world where nothing was sent before.
  std::vector<Order> orders() {
    std::vector<Order> out;
    for (auto* convoy : world.findGameObjectsWithTag("Troop")) {
      auto* mover = convoy->getComponent<game::troopMover>();
      out.push_back({mover->destination ? &mover->destination->gameObject() : nullptr, mover->troopPower, convoy->name()});
    }
    return out;
  }

  // Runs one turn directly: no frame passes, so the commander's timers play no part and garrisons
  // can be compared with exact numbers. The status is gathered first because the choice of a move
  // follows from it.
  template <class C>
  std::vector<Order> step(C& commander) {
    commander.getGameStatus();
    commander.checkForPossibleMoves();
    return orders();
  }
};

// Results pair the value with its index. Min of {5, 2, 7, 2} stops at index 1, while max of {5, 7,
// 2, 7} moves on to index 3. Max starts from 0 and accepts equals, so {0, 0} still gives index 1;
// index -1 marks an empty list. The tie rules decide which base a commander picks below.
TEST_F(CommanderTest, MinimumSearchKeepsTheFirstOfEqualsAndMaximumTheLast) {
  using game::CommanderPlan;
  EXPECT_EQ(CommanderPlan::findMinInArray({}), glm::vec2(1000000, -1));
  EXPECT_EQ(CommanderPlan::findMaxInArray({}), glm::vec2(0, -1));
  EXPECT_EQ(CommanderPlan::findMinInArray({5, 2, 7, 2}), glm::vec2(2, 1));
  EXPECT_EQ(CommanderPlan::findMaxInArray({5, 7, 2, 7}), glm::vec2(7, 3));
  EXPECT_EQ(CommanderPlan::findMaxInArray({0, 0}), glm::vec2(0, 1));
}

TEST_F(CommanderTest, EnemyAttacksTheWeakestNeutralNeighbourFirst) {
  // The player's base of 1 is the weakest neighbour, yet the neutral one of 3 must be chosen:
  // neutrals come first, and strength is compared among them.
  baseManager& source = base(Side::enemy, 12, 1, {2, 3, 4});
  base(Side::captured, 1, 2);
  baseManager& neutral = base(Side::neutral, 3, 3);
  base(Side::neutral, 5, 4);
  auto& enemy = addCommander<enemyMastermind>();
  // A copy of the generator foretells the step without using up the world's own draws. It has to
  // be taken after the setup and before the step.
  engine::Random twin(world.random());
  twin.value();  // the wild draw
  twin.value();  // R
  // The divisor lies between 1.5 and 2.5, so 12 troops give from 12 / 2.5 = 4.8, cut to 4, up to
  // 12 / 1.5 = 8. These are the bounds checked below.
  const int expected = engine::maths::toIntTowardZero(12.0f / twin.range(1.5f, 2.5f));
  const auto sent = step(enemy);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, &neutral.gameObject());
  EXPECT_EQ(sent[0].strength, expected);
  EXPECT_GE(expected, 4);
  EXPECT_LE(expected, 8);
  EXPECT_THAT(sent[0].name, testing::StartsWith("EnemyGroundTroop_"));
  EXPECT_EQ(source.baseCurrentPopulation, 12 - expected);
  EXPECT_EQ(enemy.destinationBaseToSalute.get(), &neutral.gameObject());
}

// The target is a player base, which the enemy tries when R is at least 0.4, so the predicates ask
// for that first. Against a stronger target, such as 10 against 11, a third draw below 0.3 still
// sends 9 and a higher one makes the enemy wait. An empty target is handled like an even match and
// gets 7.
TEST_F(CommanderTest, EnemyStrengthFollowsTheRatioOfTheGarrisons) {
  // Draws: wild, R, then U or the 0.3 draw.
  struct Case {
    int source;
    int target;
    std::function<bool(engine::Random&)> draws;
    int strength;  // -1: waits for a better turn
  } cases[] = {
      {10, 10, [](engine::Random& r) { r.value(); return r.value() >= 0.4f; }, 7},
      {10, 11, [](engine::Random& r) { r.value(); return r.value() >= 0.4f && r.value() < 0.3f; }, 9},
      {10, 11, [](engine::Random& r) { r.value(); return r.value() >= 0.4f && r.value() >= 0.3f; }, -1},
      {10, 0, [](engine::Random& r) { r.value(); return r.value() >= 0.4f; }, 7},
      {9, 3, [](engine::Random& r) {
         r.value();
         if (r.value() < 0.4f) return false;
         // Both ends of the range truncate to the same number: 9 / 1.5 = 6 and 9 / 1.3 = 6.9, so
         // the expected strength is 6.
         return engine::maths::toIntTowardZero(9.0f / r.range(1.3f, 1.5f)) == 6;
       }, 6},
  };
  for (const auto& c : cases) {
    // The previous row's bases and commander die here, so references to them must be taken anew in
    // each pass.
    newWorld();
    base(Side::enemy, c.source, 1, {2});
    base(Side::captured, c.target, 2);
    auto& enemy = addCommander<enemyMastermind>();
    seedWhere(c.draws);
    engine::log::Capture log;
    const auto sent = step(enemy);
    SCOPED_TRACE(testing::Message() << c.source << " against " << c.target);
    if (c.strength < 0) {
      EXPECT_TRUE(sent.empty());
      EXPECT_TRUE(log.contains("I WANT TO WAIT ANOTHER TURN, for a better oppertunity ;)"));
    } else {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].strength, c.strength);
      EXPECT_EQ(log.count(") with (" + std::to_string(c.strength) + ") Unit"), 1);
    }
  }
}

// One troop against five is the weaker side, and a third draw under 0.3 orders the attack anyway.
// The share of a single troop truncates to 0: the order is logged, but no convoy appears and the
// garrison keeps its troop. R is left free because a neutral target does not depend on it.
TEST_F(CommanderTest, EnemyOrderOfNoTroopsIsOnlyALogLine) {
  baseManager& source = base(Side::enemy, 1, 1, {2});
  base(Side::neutral, 5, 2);
  auto& enemy = addCommander<enemyMastermind>();
  seedWhere([](engine::Random& r) { r.value(); r.value(); return r.value() < 0.3f; });
  engine::log::Capture log;
  EXPECT_TRUE(step(enemy).empty());
  EXPECT_TRUE(log.contains(") with (0) Unit"));
  EXPECT_THAT(log.lines(), testing::Contains(testing::StartsWith("Attack at (")));
  EXPECT_EQ(source.baseCurrentPopulation, 1);
}

// Both bases hold 8, and the maximum search lets a later equal replace an earlier one, so the
// second base sends and the first stays untouched.
TEST_F(CommanderTest, EnemySourceIsTheMostPopulousBaseAndTheLastOfEquals) {
  baseManager& earlier = base(Side::enemy, 8, 1, {3});
  baseManager& later = base(Side::enemy, 8, 2, {3});
  base(Side::neutral, 2, 3);
  auto& enemy = addCommander<enemyMastermind>();
  step(enemy);
  EXPECT_EQ(enemy.choosedBaseForAction.get(), &later.gameObject());
  EXPECT_EQ(earlier.baseCurrentPopulation, 8);
  EXPECT_LT(later.baseCurrentPopulation, 8);
}

TEST_F(CommanderTest, WildSelectionDrawsTheSourceFromAllEnemyBases) {
  baseManager& weak = base(Side::enemy, 2, 1, {3});
  base(Side::enemy, 9, 2, {3});
  base(Side::neutral, 0, 3);
  auto& enemy = addCommander<enemyMastermind>([](enemyMastermind& e) { e.chanceForWildSelection = 1.0f; });
  // A wild turn takes its second draw as an index into the enemy bases. Index 0 is the base of 2,
  // created first, which the usual search would pass over for the base of 9.
  seedWhere([](engine::Random& r) { return r.value() < 1.0f && r.rangeExclusive(0, 2) == 0; });
  step(enemy);
  EXPECT_EQ(enemy.choosedBaseForAction.get(), &weak.gameObject());
}

// No seed is set because neither outcome of R finds an outlander or player base here, and both end
// at the enemy's own bases. The two with 7 tie, and the later one is taken.
TEST_F(CommanderTest, EnemyWithOnlyItsOwnNeighboursReinforcesTheStrongestOfThem) {
  base(Side::enemy, 12, 1, {2, 3, 4});
  base(Side::enemy, 5, 2);
  base(Side::enemy, 7, 3);
  baseManager& lastOfEquals = base(Side::enemy, 7, 4);
  auto& enemy = addCommander<enemyMastermind>();
  const auto sent = step(enemy);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, &lastOfEquals.gameObject());
  EXPECT_EQ(sent[0].strength, 9);
}

// A high draw tries the player and a low one the outlanders; both fall back to the enemy's own
// bases. With just a player base near and a low draw, nothing is left and no convoy leaves.
TEST_F(CommanderTest, EnemyTargetRuleDependsOnTheDrawWhenNoNeutralIsNear) {
  struct Case {
    bool highDraw;  // R >= 0.4
    std::vector<Side> neighbours;
    int expectedIndex;  // index in neighbours of the target; -1 none
  } cases[] = {
      {true, {Side::outlander, Side::captured}, 1},
      {false, {Side::outlander, Side::captured}, 0},
      {true, {Side::outlander, Side::enemy}, 1},   // the outlanders are not tried on a high draw
      {false, {Side::captured, Side::enemy}, 1},   // nor the player on a low one
      {false, {Side::captured}, -1},
  };
  for (const auto& c : cases) {
    newWorld();
    std::vector<int> reach;
    // The source has node 1, so neighbours are numbered from 2 in table order. The source needs
    // these numbers before the neighbours exist.
    for (std::size_t i = 0; i < c.neighbours.size(); ++i) reach.push_back(static_cast<int>(i) + 2);
    base(Side::enemy, 20, 1, reach);
    // Kept in table order, so expectedIndex can be used directly to find the target's object.
    std::vector<engine::GameObject*> neighbours;
    for (std::size_t i = 0; i < c.neighbours.size(); ++i)
      neighbours.push_back(&base(c.neighbours[i], 4, static_cast<int>(i) + 2).gameObject());
    auto& enemy = addCommander<enemyMastermind>();
    seedWhere([&](engine::Random& r) { r.value(); return (r.value() >= 0.4f) == c.highDraw; });
    const auto sent = step(enemy);
    SCOPED_TRACE(testing::Message() << "high draw " << c.highDraw << ", " << c.neighbours.size() << " neighbours");
    if (c.expectedIndex < 0) {
      EXPECT_TRUE(sent.empty());
    } else {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].target, neighbours[static_cast<std::size_t>(c.expectedIndex)]);
    }
  }
}

TEST_F(CommanderTest, AerialSourceFliesAndPicksFromTheWholeMap) {
  baseManager& air = base(Side::enemy, 12, 1, {}, Kind::aerial);
  baseManager& far = base(Side::neutral, 0, 7);
  auto& enemy = addCommander<enemyMastermind>();
  // One frame is far short of the commander's two-second start delay, so the convoy checked below
  // comes from the explicit step.
  frames(1);  // the aerial base fills its reach on its first frame
  ASSERT_EQ(air.nodesInReach, std::vector<int>{7});
  const auto sent = step(enemy);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, &far.gameObject());
  EXPECT_THAT(sent[0].name, testing::StartsWith("EnemyAerialTroop_"));
  auto* mover = world.findWithTag("Troop")->getComponent<game::troopMover>();
  EXPECT_EQ(mover->troopAppliance, TroopKind::aerial);
  EXPECT_EQ(mover->speed, 2.0f);
  EXPECT_EQ(mover->troopAlliance, TroopSide::enemy);
}

// Reach makes the target eligible, while the route object supplies the way there. The convoy must
// receive the route's own transform, whose children are the waypoints, and the ground speed of 1
// instead of the aerial 2.
TEST_F(CommanderTest, GroundSourceGivesItsConvoyTheRouteToTheTarget) {
  baseManager& source = base(Side::enemy, 12, 1, {2});
  baseManager& target = base(Side::neutral, 0, 2);
  engine::GameObject& route = addRoute(source, target, {{2, 0, 0}});
  auto& enemy = addCommander<enemyMastermind>();
  step(enemy);
  auto* mover = world.findWithTag("Troop")->getComponent<game::troopMover>();
  EXPECT_EQ(mover->pathToFollow.get(), &route.transform());
  EXPECT_EQ(mover->speed, 1.0f);
}

// With a period of 3 the turns fall at 2 and 5 seconds, and the checks sit 0.1 seconds to either
// side of the first and just after the second.
TEST_F(CommanderTest, EnemyStepsTwoSecondsAfterTheStartThenEveryPeriodUntilItHasLost) {
  base(Side::enemy, 40, 1, {2});
  base(Side::neutral, 0, 2, {1});  // once taken, it has a neighbour to send to as well
  auto& enemy = addCommander<enemyMastermind>([](enemyMastermind& e) { e.checkPeriod = 3.0f; });
  engine::log::Capture log;
  seconds(1.9);
  EXPECT_EQ(log.count("Attack at ("), 0);
  seconds(0.2);
  EXPECT_EQ(log.count("Attack at ("), 1);
  seconds(3.0);
  EXPECT_EQ(log.count("Attack at ("), 2);
  // A finished game holds the turn due at 8 seconds without dropping it: once the flag is cleared,
  // a single frame is enough for the overdue order. A lost enemy, by contrast, stops for good and
  // clears canCheckGameStatus.
  game::CampaignState::of(world).GameIsFinished = true;
  seconds(6.0);
  EXPECT_EQ(log.count("Attack at ("), 2);
  game::CampaignState::of(world).GameIsFinished = false;
  frames(1);
  EXPECT_EQ(log.count("Attack at ("), 3);
  game::CampaignState::of(world).enemyLost = true;
  seconds(9.0);
  EXPECT_EQ(log.count("Attack at ("), 3);
  EXPECT_FALSE(enemy.canCheckGameStatus);
}

// H is half the number of player bases and sets how many troops count as thin: up to 20 for H = 3
// and up to 15 for H = 2. The rows stand close to those limits, and the last shows that a lone
// base gets a wave even with 90 troops.
TEST_F(CommanderTest, BackupWaveIsCalledWhenTheEnemyIsThin) {
  struct Case {
    int enemyBases;
    int troopsEach;
    int playerBases;
    bool sent;
  } cases[] = {
      {3, 16, 6, true},   // H = 3: 16 <= 20
      {3, 21, 6, false},
      {3, 16, 4, false},  // H = 2: 16 > 15
      {3, 15, 4, true},
      {1, 90, 1, true},   // fewer than two bases: always
  };
  for (const auto& c : cases) {
    newWorld();
    int node = 1;
    // The first base takes what the others leave, so the sum matches the row: 16 troops on three
    // bases become 14, 1 and 1. The name troopsEach holds this total, as the check of
    // totalUnitInAllBases confirms.
    for (int i = 0; i < c.enemyBases; ++i) base(Side::enemy, i == 0 ? c.troopsEach - (c.enemyBases - 1) : 1, node++);
    for (int i = 0; i < c.playerBases; ++i) base(Side::captured, 5, node++);
    auto& enemy = addCommander<enemyMastermind>([](enemyMastermind& e) {
      e.useNewWave = true;
      e.newWaveStartSleep = 0;
      e.wavesPower = {8, 9};
      e.wavesSendFlag = {false, false};
    });
    engine::log::Capture log;
    enemy.getGameStatus();
    enemy.sendWave();
    SCOPED_TRACE(testing::Message() << c.enemyBases << " bases with " << c.troopsEach << " troops against "
                                    << c.playerBases);
    EXPECT_EQ(enemy.totalUnitInAllBases, c.troopsEach);
    EXPECT_EQ(log.contains("Send a Wave!"), c.sent);
    EXPECT_EQ(log.contains("No need to send backup Wave"), !c.sent);
    // One call uses up at most one wave: the first flag is set when a wave goes out, and the
    // second stays clear for a later turn.
    EXPECT_EQ(enemy.wavesSendFlag, (std::vector<bool>{c.sent, false}));
    EXPECT_EQ(log.contains("created backup enemy plane ID: 0"), c.sent);
  }
}

TEST_F(CommanderTest, BackupWaveFliesFromTheTopOfTheMapToARandomBaseUnderASirenAndAMarker) {
  // With a single base on the map the random choice has one outcome, so destination and marker
  // position can be checked exactly.
  baseManager& only = base(Side::captured, 5, 1);
  auto& enemy = addCommander<enemyMastermind>([this](enemyMastermind& e) {
    e.useNewWave = true;
    e.newWaveStartSleep = 0;
    e.wavesPower = {8, 13};
    e.wavesSendFlag = {false, false};
    e.waveCircle = world.assets().load<engine::Template>("templates/campaign/waveCircle.json");
    e.sirenPlane = world.assets().load<engine::Template>("templates/campaign/sirenPlane.json");
  });
  // Index 1 selects the power of 13. Siren and marker appear during this call, while the convoy
  // follows about two seconds later.
  enemy.createWave(1);
  EXPECT_NE(world.find("SirenPlane"), nullptr);
  engine::GameObject* marker = world.find("waveCircle");
  ASSERT_NE(marker, nullptr);
  // The base stands at x = 1, so the marker belongs at (1, -0.05, -0.35), slightly below and in
  // front of it.
  const glm::vec3 expectedAt = only.transform().position() - glm::vec3(0, 0.05f, 0.35f);
  EXPECT_NEAR(glm::length(marker->transform().position() - expectedAt), 0.0f, 1e-5f);
  EXPECT_TRUE(world.findGameObjectsWithTag("Troop").empty());
  seconds(1.9);
  EXPECT_TRUE(world.findGameObjectsWithTag("Troop").empty());
  seconds(0.2);
  auto convoys = world.findGameObjectsWithTag("Troop");
  ASSERT_EQ(convoys.size(), 1u);
  auto* mover = convoys[0]->getComponent<game::troopMover>();
  EXPECT_THAT(convoys[0]->name(), testing::StartsWith("EnemyBackUpTroop_"));
  EXPECT_EQ(mover->troopPower, 13);
  EXPECT_EQ(mover->speed, 1.2f);
  EXPECT_EQ(mover->troopAppliance, TroopKind::aerial);
  EXPECT_EQ(mover->troopAlliance, TroopSide::enemy);
  EXPECT_EQ(mover->destination.get(), &only.transform());
  // The marker exists before the convoy does, so its target can be filled in only when the convoy
  // is created.
  EXPECT_EQ(marker->getComponent<game::waveCircleManager>()->target.get(), convoys[0]);
  // The start is random across the map's width, so x is checked as a range; z above 7 puts it at
  // the top edge.
  const glm::vec3 start = convoys[0]->transform().position();
  EXPECT_GE(start.x, -10.0f);
  EXPECT_LE(start.x, 9.0f);
  EXPECT_GT(start.z, 7.0f);
}

// The lone enemy base makes the wave decision positive on any turn, leaving the start delay and
// the cooldown to set the pace. Index 1 is marked as used from the start, so the second send finds
// nothing left to create.
TEST_F(CommanderTest, EachWaveIndexIsUsedOnceAndTheCooldownSpacesThem) {
  base(Side::enemy, 1, 1);
  base(Side::captured, 1, 2);
  addCommander<enemyMastermind>([](enemyMastermind& e) {
    e.useNewWave = true;
    e.newWaveStartSleep = 5;
    e.waveSendCooldownDelay = 6;
    e.checkPeriod = 1.0f;
    e.wavesPower = {3, 4};
    e.wavesSendFlag = {false, true};
  });
  engine::log::Capture log;
  seconds(4.95);
  EXPECT_EQ(log.count("Send a Wave!"), 0);  // not before newWaveStartSleep
  seconds(1.1);
  EXPECT_EQ(log.count("Send a Wave!"), 1);
  EXPECT_EQ(log.count("created backup enemy plane ID: 0"), 1);
  // 10.5 seconds in, the cooldown of 6 since the first send has not run out. Two seconds later it
  // has, and a turn has come round as well.
  seconds(4.45);
  EXPECT_EQ(log.count("Send a Wave!"), 1);
  seconds(2.0);
  EXPECT_EQ(log.count("Send a Wave!"), 2);  // every flag set now: nothing more is created
  EXPECT_EQ(log.count("created backup enemy plane ID"), 1);
}

// A free wave and a zero start delay are set up, but useNewWave is left alone. Even the troop
// total stays 0, although the enemy base holds a troop, because the count belongs to the wave
// decision.
TEST_F(CommanderTest, WithoutBackupWavesAStepNeverTouchesTheWaves) {
  base(Side::enemy, 1, 1);
  base(Side::captured, 1, 2);
  game::MenusState::of(world).remainingWave = 4;
  auto& enemy = addCommander<enemyMastermind>([](enemyMastermind& e) {
    e.newWaveStartSleep = 0;
    e.wavesPower = {3};
    e.wavesSendFlag = {false};
  });
  engine::log::Capture log;
  seconds(30);
  EXPECT_EQ(log.count("Wave"), 0);
  EXPECT_EQ(enemy.wavesSendFlag, std::vector<bool>{false});
  EXPECT_EQ(enemy.totalUnitInAllBases, 0);
  EXPECT_EQ(game::MenusState::of(world).remainingWave, 4);
}

// These cases load a scene from the fixtures folder and need a world with its own asset directory.
// The inherited helpers, such as frames, act on `world`, so the cases drive `endless` themselves.
class EndlessWaveTest : public CampaignWorld {
 protected:
  static engine::WorldConfig fixtures() {
    engine::WorldConfig config;
    config.assetsDir = GARRISON_TEST_FIXTURES "/campaign";
    return config;
  }
  engine::World endless{fixtures()};
};

// Thirty seconds of frames are enough for two waves, taking the counter from 5 to 3. The counter
// is set before the scene loads and must survive the loading.
TEST_F(EndlessWaveTest, EachWaveSentInTheEndlessSceneLowersTheRemainingWaves) {
  game::MenusState::of(endless).remainingWave = 5;
  endless.scenes().loadFileNow("scenes/waves.json", "endless-01");
  for (int i = 0; i < 60 * 30; ++i) endless.frame(kFrame);
  EXPECT_EQ(game::MenusState::of(endless).remainingWave, 3);
}

// The same scene file runs for the same time under another name, so the scene's name alone decides
// whether waves are counted.
TEST_F(EndlessWaveTest, WavesElsewhereLeaveTheCounterAlone) {
  game::MenusState::of(endless).remainingWave = 5;
  endless.scenes().loadFileNow("scenes/waves.json", "level04One");
  for (int i = 0; i < 60 * 30; ++i) endless.frame(kFrame);
  EXPECT_EQ(game::MenusState::of(endless).remainingWave, 5);
}

// The share applies to the 7 already chosen: 7 x 0.75 = 5.25 gives 5, 7 x 1.2 = 8.4 gives 8, and 7
// x 1.5 = 10.5 is held at the garrison of 10.
TEST_F(CommanderTest, TheDifficultysShareScalesAnAttackWithinTheSourceGarrison) {
  // A source of 10 against a player base of 10 chooses 7; the share scales that, truncated, at most 10.
  struct Case {
    float share;
    int strength;
  } cases[] = {{1.0f, 7}, {0.75f, 5}, {1.2f, 8}, {1.5f, 10}};
  for (const auto& c : cases) {
    newWorld();
    base(Side::enemy, 10, 1, {2});
    base(Side::captured, 10, 2);
    auto& enemy = addCommander<enemyMastermind>();
    enemy.attackShare = c.share;
    seedWhere([](engine::Random& r) { r.value(); return r.value() >= 0.4f; });
    const auto sent = step(enemy);
    SCOPED_TRACE(testing::Message() << "share " << c.share);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].strength, c.strength);
  }
  // The outlanders' whole-garrison attack cannot grow past the garrison.
  newWorld();
  // Even garrisons make the outlanders send all 12; the share would raise that to 18, and the cap
  // brings it back to 12.
  base(Side::outlander, 12, 1, {2});
  base(Side::neutral, 12, 2);
  auto& outlander = addCommander<outlanderMastermind>();
  outlander.attackShare = 1.5f;
  const auto sent = step(outlander);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].strength, 12);
}

// Q is the source divided by the target in whole numbers, so 12 against 5 counts as 2. An empty
// target is treated like Q = 1 and gets the whole garrison. A weaker source attacks with
// everything on a third draw below 0.3 and otherwise waits.
TEST_F(CommanderTest, OutlanderStrengthIsTheGarrisonOrAFixedShareOfIt) {
  struct Case {
    int source;
    Side targetSide;
    int target;
    std::function<bool(engine::Random&)> draws;
    int strength;
  } cases[] = {
      {12, Side::neutral, 3, nullptr, 6},    // Q = 4
      {12, Side::neutral, 5, nullptr, 8},    // Q = 2: 12 / 1.4 = 8.57
      {12, Side::neutral, 12, nullptr, 12},  // Q = 1: the source is emptied
      {12, Side::neutral, 0, nullptr, 12},
      {9, Side::outlander, 5, nullptr, 9},
      {5, Side::neutral, 9, [](engine::Random& r) { r.value(); r.value(); return r.value() < 0.3f; }, 5},
      {5, Side::neutral, 9, [](engine::Random& r) { r.value(); r.value(); return r.value() >= 0.3f; }, -1},
  };
  for (const auto& c : cases) {
    newWorld();
    baseManager& source = base(Side::outlander, c.source, 1, {2});
    base(c.targetSide, c.target, 2);
    auto& outlander = addCommander<outlanderMastermind>();
    // Rows without a predicate give the same result for any seed, since their target and strength
    // do not depend on a draw.
    if (c.draws) seedWhere(c.draws);
    engine::log::Capture log;
    const auto sent = step(outlander);
    SCOPED_TRACE(testing::Message() << c.source << " against " << c.target);
    if (c.strength < 0) {
      EXPECT_TRUE(sent.empty());
      EXPECT_TRUE(log.contains("I WANT TO WAIT ANOTHER TURN, for a better oppertunity ;)"));
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].strength, c.strength);
    EXPECT_THAT(sent[0].name, testing::StartsWith("OutlanderGroundTroop_"));
    EXPECT_EQ(source.baseCurrentPopulation, c.source - c.strength);
    EXPECT_EQ(world.findWithTag("Troop")->getComponent<game::troopMover>()->troopAlliance, TroopSide::outlander);
  }
}

// For the outlanders the low draw leads to the player, the reverse of the enemy's rule. The enemy
// base beside them is not tried on such a draw: they reinforce their own, the last of equals, or
// send nothing when they have none near.
TEST_F(CommanderTest, OutlanderOnALowDrawTriesThePlayerAndOtherwiseFallsBackToItsOwn) {
  struct Case {
    std::vector<Side> neighbours;
    int expectedIndex;
  } cases[] = {
      {{Side::enemy, Side::outlander, Side::outlander}, 2},
      {{Side::enemy}, -1},
      {{Side::enemy, Side::captured}, 1},
  };
  for (const auto& c : cases) {
    newWorld();
    std::vector<int> reach;
    for (std::size_t i = 0; i < c.neighbours.size(); ++i) reach.push_back(static_cast<int>(i) + 2);
    base(Side::outlander, 30, 1, reach);
    std::vector<engine::GameObject*> neighbours;
    for (std::size_t i = 0; i < c.neighbours.size(); ++i)
      neighbours.push_back(&base(c.neighbours[i], 6, static_cast<int>(i) + 2).gameObject());
    auto& outlander = addCommander<outlanderMastermind>();
    seedWhere([](engine::Random& r) { r.value(); return r.value() < 0.5f; });
    const auto sent = step(outlander);
    if (c.expectedIndex < 0) {
      EXPECT_TRUE(sent.empty());
    } else {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].target, neighbours[static_cast<std::size_t>(c.expectedIndex)]);
    }
  }
}

// The commander switches off its own object on waking, so its timers never run. It has listed the
// bases by then, which is why both are still counted.
TEST_F(CommanderTest, OutlanderCommanderOfALevelWithoutOutlandersStaysSilent) {
  base(Side::outlander, 20, 1, {2});
  base(Side::neutral, 1, 2);
  auto& outlander = addCommander<outlanderMastermind>([](outlanderMastermind& o) { o.outlanderIsInTheScene = false; });
  EXPECT_FALSE(outlander.gameObject().activeSelf());
  EXPECT_EQ(outlander.totalBasesInTheScene.size(), 2u);
  seconds(20);
  EXPECT_TRUE(world.findGameObjectsWithTag("Troop").empty());
}

TEST_F(CommanderTest, OutlandersRetireOnceBeatenWhileTheEnemyGoesOn) {
  // The two sides are kept in separate pairs, nodes 1 and 4 for the outlanders and 2 and 3 for the
  // enemy, so neither can disturb the other's garrisons or targets.
  baseManager& theirs = base(Side::outlander, 40, 1, {4});
  base(Side::enemy, 40, 2, {3});
  base(Side::neutral, 0, 3, {2});
  base(Side::neutral, 0, 4, {1});
  addCommander<outlanderMastermind>([](outlanderMastermind& o) { o.checkPeriod = 2.0f; });
  addCommander<enemyMastermind>([](enemyMastermind& e) { e.checkPeriod = 2.0f; });
  engine::log::Capture log;
  seconds(2.9);
  EXPECT_EQ(log.count("Attack at ("), 1);  // the enemy's first step; the outlanders' comes 3 seconds in
  seconds(0.2);
  EXPECT_EQ(log.count("Attack at ("), 2);
  EXPECT_LE(theirs.baseCurrentPopulation, 1);  // a neutral base of 0 takes the whole garrison
  game::CampaignState::of(world).outlanderLost = true;
  seconds(8.0);
  // The base was down to 1 at most after its attack. Another order in these eight seconds would
  // have drained it again, so a garrison of 7 shows that the outlanders have stopped.
  EXPECT_GE(theirs.baseCurrentPopulation, 7);  // it has only grown since
  EXPECT_EQ(log.count("Attack at ("), 6);      // the enemy's steps at 4, 6, 8 and 10 seconds
}

}  // namespace
}  // namespace campaign_test
