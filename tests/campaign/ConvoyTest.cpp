// Convoys: the arrival step by sides and kinds, ties, the retreat halving and its text, the statistics,
// driving along a route, the heading-to-sprite-cell rule and the body's look.
#include <gmock/gmock.h>

#include "CampaignWorld.h"
#include "engine/render/Renderer.h"
#include "game/campaign/results/globalTextMeshManager.h"

namespace campaign_test {
namespace {

using game::baseManager;
using game::gameManager;
using game::troopMover;

// Checks what a convoy does from its start to its arrival, on a small world built anew by the
// fixture. The arrival tests skip the journey and call unloadAndDestroy directly, then read the
// base, the campaign counters and the touch state in the same frame. The driving tests let time
// pass instead and hold the convoy through a handle, because arrival destroys it. The remaining
// tests look at the sprite cell chosen from the heading and at the body, effects and start delay
// of a convoy under way.
class ConvoyTest : public CampaignWorld {};

// A snapshot of the campaign statistics, so that one comparison covers all five. The table rows
// fill it by position, so reordering the fields would silently change what each row expects.
struct Counters {
  int unitDestroyed, unitLost, baseCaptured, baseLost, successfullRetreat;
  static Counters of(engine::World& world) {
    const game::CampaignState& s = game::CampaignState::of(world);
    return {s.unitDestroyed, s.unitLost, s.baseCaptured, s.baseLost, s.successfullRetreat};
  }
  bool operator==(const Counters&) const = default;
};

// Lets a failed comparison print the counters by name. It has to stay in the same namespace as
// Counters, where the test framework finds it by argument lookup.
std::ostream& operator<<(std::ostream& out, const Counters& c) {
  return out << "destroyed " << c.unitDestroyed << " lost " << c.unitLost << " captured " << c.baseCaptured
             << " baseLost " << c.baseLost << " retreats " << c.successfullRetreat;
}

TEST_F(ConvoyTest, ArrivalReinforcesItsOwnSideAndAttacksEveryOther) {
  struct Case {
    TroopSide convoySide;
    TroopKind convoyKind;
    int power;
    Side baseSide;
    Kind baseKind;
    int garrison;
    // Multiplies the garrison in defence, and what is left after a failed attack is divided by it
    // again. It plays no part in reinforcement: 6 troops joining 3 in a base of fortification 2
    // make 9.
    int fortification;
    Side sideAfter;
    int garrisonAfter;
    // Troops are counted as heads, not as defence points. In the second row the garrison falls
    // from 7 to 2, so 5 are destroyed, although the attack was worth 10; a capture counts the
    // whole old garrison.
    Counters counters;
    const char* namePrefix;  // empty: the name is kept
  } cases[] = {
      // A capture: 1 × 7 − 10 = −3, the survivors hold the base.
      {TroopSide::player, TroopKind::ground, 10, Side::neutral, Kind::ground, 7, 1, Side::captured, 3,
       {7, 0, 1, 0, 0}, "__PlayerGroundBase_"},
      // A kind mismatch doubles the defence: 2 × 7 − 10 = 4 holds with 4 / 2.
      {TroopSide::player, TroopKind::aerial, 10, Side::enemy, Kind::ground, 7, 1, Side::enemy, 2,
       {5, 0, 0, 0, 0}, ""},
      // A tie: 3 × 4 − 12 = 0 leaves the base on its side with nobody in it.
      {TroopSide::enemy, TroopKind::ground, 12, Side::captured, Kind::ground, 4, 3, Side::captured, 0,
       {0, 4, 0, 0, 0}, ""},
      {TroopSide::enemy, TroopKind::ground, 6, Side::captured, Kind::ground, 2, 1, Side::enemy, 4,
       {0, 2, 0, 1, 0}, "__EnemyGroundBase_"},
      {TroopSide::outlander, TroopKind::aerial, 9, Side::captured, Kind::aerial, 3, 2, Side::outlander, 3,
       {0, 3, 0, 1, 0}, "__OutlanderAerialBase_"},
      // Between the enemy and the outlanders, and on neutral bases, nothing is counted.
      {TroopSide::outlander, TroopKind::ground, 10, Side::enemy, Kind::ground, 4, 1, Side::outlander, 6,
       {0, 0, 0, 0, 0}, "__OutlanderGroundBase_"},
      {TroopSide::enemy, TroopKind::aerial, 5, Side::neutral, Kind::ground, 1, 1, Side::enemy, 3,
       {0, 0, 0, 0, 0}, "__EnemyGroundBase_"},
      {TroopSide::enemy, TroopKind::ground, 3, Side::outlander, Kind::aerial, 5, 1, Side::outlander, 3,
       {0, 0, 0, 0, 0}, ""},
      // Reinforcements: the whole convoy when the kinds match, half of it (rounded down) when they differ.
      {TroopSide::player, TroopKind::aerial, 11, Side::captured, Kind::ground, 3, 1, Side::captured, 8,
       {0, 0, 0, 0, 0}, ""},
      {TroopSide::enemy, TroopKind::ground, 6, Side::enemy, Kind::ground, 3, 2, Side::enemy, 9, {0, 0, 0, 0, 0}, ""},
      {TroopSide::outlander, TroopKind::ground, 7, Side::outlander, Kind::aerial, 1, 1, Side::outlander, 4,
       {0, 0, 0, 0, 0}, ""},
  };
  int row = 0;
  for (const auto& c : cases) {
    // The expected counters are totals, not differences, so each row has to start from a world
    // where nothing has been counted yet.
    newWorld();
    SCOPED_TRACE(testing::Message() << "case " << row++);
    BaseSetup setup;
    setup.side = c.baseSide;
    setup.kind = c.baseKind;
    setup.garrison = c.garrison;
    setup.fortification = c.fortification;
    baseManager& base = addBase(setup);
    baseManager& source = addBase({});
    // Taken before the arrival because a capture renames the base, while the log line checked
    // below still carries the old name.
    const std::string nameBefore = base.gameObject().name();
    troopMover& convoy = addConvoy(c.convoySide, c.convoyKind, c.power, source, base);
    engine::log::Capture log;
    convoy.unloadAndDestroy(&base.gameObject());
    EXPECT_TRUE(log.contains("We have " + std::to_string(c.power) +
                             " unit inside and have reached to our destinaton base: " + nameBefore + ". What's next?"));
    EXPECT_EQ(base.baseAlliance, c.sideAfter);
    EXPECT_EQ(base.baseCurrentPopulation, c.garrisonAfter);
    EXPECT_EQ(Counters::of(world), c.counters);
    if (*c.namePrefix) {
      EXPECT_THAT(base.gameObject().name(), testing::StartsWith(c.namePrefix));
      // A captured base is named by its new side and its kind, followed by a number that differs
      // from run to run; only its range can be checked. stoi throws if no digits follow the
      // prefix, which also fails the test.
      const int number = std::stoi(base.gameObject().name().substr(std::string(c.namePrefix).size()));
      EXPECT_GE(number, 1);
      EXPECT_LE(number, 99999);
    } else {
      EXPECT_EQ(base.gameObject().name(), nameBefore);
    }
    // The convoy is only marked for removal here and goes away with the next frame, so reading it
    // at this point is still valid.
    EXPECT_TRUE(convoy.gameObject().removalPending());
    frames(1);
    world.destroy(base.gameObject());
    world.destroy(source.gameObject());
    frames(1);
  }
}

// The defence is 2 × 1 = 2 against 5, so the enemy takes the base. The number in the material name
// stays the same and only the side changes, and both the look and the effect are there without a
// frame passing.
TEST_F(ConvoyTest, CaptureChangesTheLookToTheNewSideAndShowsTheCaptureEffect) {
  BaseSetup setup;
  setup.side = Side::neutral;
  setup.kind = Kind::aerial;
  setup.fortification = 2;
  setup.garrison = 1;
  baseManager& base = addBase(setup);
  baseManager& source = addBase({});
  EXPECT_EQ(materialName(base), "neutral 3");
  troopMover& convoy = addConvoy(TroopSide::enemy, TroopKind::aerial, 5, source, base);
  convoy.unloadAndDestroy(&base.gameObject());
  EXPECT_EQ(materialName(base), "enemy 3");
  EXPECT_NE(world.find("BaseCaptureFx"), nullptr);
}

// The attack leaves 8 − 3 = 5 defenders. The flag makes the enemy garrison visible for a while,
// and the arrival forecast also counts that garrison only while the flag is set.
TEST_F(ConvoyTest, FailedPlayerAttackStartsAGlanceAtTheDefenders) {
  BaseSetup setup;
  setup.side = Side::enemy;
  setup.garrison = 8;
  baseManager& base = addBase(setup);
  baseManager& source = addBase({});
  addConvoy(TroopSide::player, TroopKind::ground, 3, source, base).unloadAndDestroy(&base.gameObject());
  EXPECT_TRUE(base.showPopulationAfterAttack);
  EXPECT_EQ(base.baseCurrentPopulation, 5);
}

TEST_F(ConvoyTest, OpenRetreatWindowHalvesTheAttackAndFloatsTheKillCount) {
  baseManager& base = addBase({});
  // Emptied by hand, so that no defence blurs the halving: whatever survives the retreat window
  // becomes the new garrison.
  base.baseCurrentPopulation = 0;
  base.goodRetreatBonus = true;
  BaseSetup setup;
  setup.side = Side::enemy;
  baseManager& source = addBase(setup);
  addConvoy(TroopSide::enemy, TroopKind::ground, 9, source, base).unloadAndDestroy(&base.gameObject());
  EXPECT_EQ(game::CampaignState::of(world).successfullRetreat, 1);
  engine::GameObject* text = world.find("RetreatText");
  ASSERT_NE(text, nullptr);
  // The halving is an integer division: 9 / 2 = 4 troops attack and the text also reports 4, so
  // the odd one appears in neither number.
  EXPECT_EQ(text->getComponent<game::globalTextMeshManager>()->textOutput, "4 Killed in Retreat!");
  EXPECT_NEAR(text->transform().eulerAngles().x, 90.0f, 1e-3f);
  EXPECT_EQ(base.baseAlliance, Side::enemy);
  EXPECT_EQ(base.baseCurrentPopulation, 4);
}

// Of 5 attackers 2 are left after the halving, and 3 − 2 = 1 defender holds the base, which makes
// 2 lost. Compared before the halving, 3 − 5 = −2 would have handed the base to the enemy.
TEST_F(ConvoyTest, RetreatHalvingComesBeforeTheComparisonSoAnAttackOnAnEmptiedBaseMayFail) {
  baseManager& base = addBase({});
  base.baseCurrentPopulation = 3;
  base.goodRetreatBonus = true;
  BaseSetup setup;
  setup.side = Side::enemy;
  baseManager& source = addBase(setup);
  addConvoy(TroopSide::enemy, TroopKind::ground, 5, source, base).unloadAndDestroy(&base.gameObject());
  EXPECT_EQ(base.baseAlliance, Side::captured);
  EXPECT_EQ(base.baseCurrentPopulation, 1);
  EXPECT_EQ(game::CampaignState::of(world).unitLost, 2);
}

TEST_F(ConvoyTest, AttackOnTheLastTappedBaseClearsTheSelection) {
  baseManager& base = addBase({});
  base.baseCurrentPopulation = 2;
  engine::GameObject& touch = world.createObject("TouchManager");
  touch.setTag("GlobalTouchManager");
  touch.addComponent<game::globalTouchManager>();
  BaseSetup setup;
  setup.side = Side::enemy;
  // Moves the source away from the default position that both bases would otherwise share, so that
  // the convoy is still on its way during the frames played before the explicit arrival.
  setup.position = {0, 0, 8};
  baseManager& source = addBase(setup);
  troopMover& convoy = addConvoy(TroopSide::enemy, TroopKind::ground, 6, source, base);
  seconds(0.1);  // activation finds the touch manager
  // The selection lives in two places, the flag on the base and the shared touch state. Both are
  // set here, and both must be cleared when the base changes hands.
  base.isHalfSelected = true;
  game::TouchState::of(world).selectedBase = &base.gameObject();
  game::TouchState::of(world).objectTapped = &base.gameObject();
  // The bubble follows the flag only when the base updates. Without this frame it would still be
  // hidden, and the check after the capture would prove nothing.
  frames(1);
  ASSERT_TRUE(base.selectedUnitBubble->activeSelf());
  convoy.unloadAndDestroy(&base.gameObject());
  EXPECT_FALSE(base.isHalfSelected);
  EXPECT_FALSE(game::TouchState::of(world).selectedBase);
  EXPECT_FALSE(base.selectedUnitBubble->activeSelf());
}

TEST_F(ConvoyTest, ABaseTakenFromUnderTheSelectionClearsItWhereverTheLastTapWas) {
  // The last tap went to another collider (the pause button has one); only a capture clears the selection.
  struct Case {
    int attack;
    bool cleared;
  };
  // Against a garrison of 2 an attack of 6 captures the base, while an attack of 1 leaves one
  // defender and must leave the selection alone.
  for (const Case c : {Case{6, true}, Case{1, false}}) {
    SCOPED_TRACE(c.attack);
    baseManager& base = addBase({});
    base.baseCurrentPopulation = 2;
    engine::GameObject& touch = world.createObject("TouchManager");
    touch.setTag("GlobalTouchManager");
    touch.addComponent<game::globalTouchManager>();
    engine::GameObject& pauseButton = world.createObject("pauseBtn");
    BaseSetup setup;
    setup.side = Side::enemy;
    setup.position = {0, 0, 8};
    baseManager& source = addBase(setup);
    troopMover& convoy = addConvoy(TroopSide::enemy, TroopKind::ground, c.attack, source, base);
    seconds(0.1);
    base.isHalfSelected = true;
    game::TouchState::of(world).selectedBase = &base.gameObject();
    game::TouchState::of(world).objectTapped = &pauseButton;
    frames(1);
    convoy.unloadAndDestroy(&base.gameObject());
    EXPECT_EQ(!game::TouchState::of(world).selectedBase, c.cleared);
    EXPECT_EQ(!base.isHalfSelected, c.cleared);
    EXPECT_EQ(!base.selectedUnitBubble->activeSelf(), c.cleared);
    // Both cases share one world, so the objects of the first, the tagged touch manager among
    // them, must be gone before the second creates its own. The convoy is missing from the list
    // because its arrival already removes it.
    for (auto* object : {&base.gameObject(), &touch, &pauseButton, &source.gameObject()}) world.destroy(*object);
    frames(1);
  }
}

TEST_F(ConvoyTest, GroundConvoyDrivesItsRouteAndArrivesAtTheLastWaypoint) {
  baseManager& source = addBase({});
  BaseSetup setup;
  setup.side = Side::neutral;
  setup.node = 2;
  setup.garrison = 1;
  setup.position = {4, 0, 3};
  baseManager& target = addBase(setup);
  engine::GameObject& route = addRoute(source, target, {{2, 0, 0}, {4, 0, 0}, {4, 0, 2.5f}});
  troopMover& convoy = addConvoy(TroopSide::player, TroopKind::ground, 5, source, target, &route.transform());
  // The reference dangles once the convoy has arrived and been destroyed, so the handle is
  // asserted before each use of it.
  engine::Handle<engine::GameObject> alive(&convoy.gameObject());

  seconds(2.3);
  ASSERT_TRUE(alive);
  // The index names the waypoint being driven to, counted from 0: the first one is behind the
  // convoy and the second ahead. The times leave slack on both sides, so a small change of speed
  // does not break them.
  EXPECT_EQ(convoy.targetwaypoint, 1);
  EXPECT_NEAR(convoy.transform().position().y, 0.21f, 1e-5f);
  seconds(2.2);
  ASSERT_TRUE(alive);
  EXPECT_EQ(convoy.targetwaypoint, 2);
  // The last waypoint stands half a unit short of the base; arriving there is arriving at the base.
  seconds(1.6);
  EXPECT_FALSE(alive);
  EXPECT_EQ(target.baseAlliance, Side::captured);
  EXPECT_EQ(target.baseCurrentPopulation, 4);
}

TEST_F(ConvoyTest, AerialConvoyAndGroundConvoyWithoutRouteFlyStraightToTheTarget) {
  for (TroopKind kind : {TroopKind::aerial, TroopKind::ground}) {
    baseManager& source = addBase({});
    BaseSetup setup;
    setup.side = Side::neutral;
    setup.node = 2;
    // Small enough for both kinds to win: the ground convoy meets a defence of 1, the aerial one a
    // doubled defence of 2, each with 5 troops.
    setup.garrison = 1;
    setup.position = {3, 0, 4};
    baseManager& target = addBase(setup);
    troopMover& convoy = addConvoy(TroopSide::player, kind, 5, source, target);
    engine::Handle<engine::GameObject> alive(&convoy.gameObject());
    const float height = kind == TroopKind::aerial ? 0.25f : 0.21f;
    seconds(0.5);
    ASSERT_TRUE(alive);
    const glm::vec3 p = convoy.transform().position();
    EXPECT_NEAR(p.y, height, 1e-5f);
    // On the straight line to (3, 0, 4) x / z stays at 3 / 4, whatever distance has been covered.
    EXPECT_NEAR(p.x / p.z, 0.75f, 0.02f);
    seconds(kind == TroopKind::aerial ? 2.5 : 5.0);
    EXPECT_FALSE(alive);
    EXPECT_EQ(target.baseAlliance, Side::captured);
    world.destroy(source.gameObject());
    world.destroy(target.gameObject());
    frames(1);
  }
}

// An empty route is not the same as no route: the convoy does not fall back to flying straight,
// but logs the problem, disables itself and stays where it started. Its object keeps the Troop
// tag, so a search by tag still finds it.
TEST_F(ConvoyTest, RouteWithoutWaypointsStopsTheConvoyForGoodAndItStillCounts) {
  baseManager& source = addBase({});
  BaseSetup setup;
  setup.side = Side::enemy;
  setup.node = 2;
  setup.position = {3, 0, 0};
  baseManager& target = addBase(setup);
  engine::GameObject& route = addRoute(source, target, {});
  troopMover& convoy = addConvoy(TroopSide::player, TroopKind::ground, 5, source, target, &route.transform());
  engine::log::Capture log;
  seconds(3);
  EXPECT_TRUE(log.contains("No waypoints on TestTroop"));
  EXPECT_FALSE(convoy.enabled());
  EXPECT_NEAR(glm::length(convoy.transform().position()), 0.0f, 1e-5f);
  EXPECT_EQ(world.findGameObjectsWithTag("Troop").size(), 1u);
}

// One frame is enough to remove a convoy of power 0, and the target keeps its default garrison of
// 10.
TEST_F(ConvoyTest, ConvoyWithNoTroopsIsRemovedWithoutArriving) {
  baseManager& source = addBase({});
  BaseSetup setup;
  setup.side = Side::neutral;
  setup.node = 2;
  baseManager& target = addBase(setup);
  troopMover& convoy = addConvoy(TroopSide::player, TroopKind::aerial, 0, source, target);
  engine::Handle<engine::GameObject> alive(&convoy.gameObject());
  frames(1);
  EXPECT_FALSE(alive);
  EXPECT_EQ(target.baseCurrentPopulation, 10);
}

// The cell is the yaw divided by ten, rounded down, plus one, wrapped at 36: 55 gives 5 + 1 = 6,
// and 350 gives 36, which wraps to 0. Cells fill the 6 × 6 sheet row by row from the top, while v
// grows upwards, so cell 19 in column 1 of row 3 has the offset (1/6, (5 − 3)/6).
TEST_F(ConvoyTest, HeadingPicksTheSpriteCellInTenDegreeSteps) {
  struct Case {
    float yaw;
    int cell;
    glm::vec2 offset;
  } cases[] = {
      {0.0f, 1, {1.0f / 6, 5.0f / 6}},    {5.0f, 1, {1.0f / 6, 5.0f / 6}},   {9.9f, 1, {1.0f / 6, 5.0f / 6}},
      {10.0f, 2, {2.0f / 6, 5.0f / 6}},   {55.0f, 6, {0.0f, 4.0f / 6}},      {180.0f, 19, {1.0f / 6, 2.0f / 6}},
      {349.0f, 35, {5.0f / 6, 0.0f}},     {350.0f, 0, {0.0f, 5.0f / 6}},     {355.0f, 0, {0.0f, 5.0f / 6}},
  };
  for (const auto& c : cases) {
    const int cell = troopMover::spriteCell(c.yaw, 36);
    EXPECT_EQ(cell, c.cell) << c.yaw;
    const glm::vec2 offset = troopMover::cellOffset(cell, 6, 6);
    EXPECT_NEAR(offset.x, c.offset.x, 1e-6f) << c.yaw;
    EXPECT_NEAR(offset.y, c.offset.y, 1e-6f) << c.yaw;
  }
}

TEST_F(ConvoyTest, MovingConvoyShowsTheCellOfItsHeading) {
  baseManager& source = addBase({});
  BaseSetup setup;
  setup.side = Side::neutral;
  setup.node = 2;
  setup.position = {5.977f, 0, -0.523f};  // a heading of 95 degrees, clockwise from +z
  baseManager& target = addBase(setup);
  troopMover& convoy = addConvoy(TroopSide::enemy, TroopKind::aerial, 5, source, target);
  seconds(1.0);
  // 95 degrees gives 9 + 1 = 10, which is column 4 of row 1. The two index fields keep column and
  // row counted from the top, whereas the texture offset turns the row round to (5 − 1)/6.
  EXPECT_EQ(convoy.index, 10);
  EXPECT_EQ(convoy.uIndex, 4.0f);
  EXPECT_EQ(convoy.vIndex, 1.0f);
  const glm::vec2 offset = convoy.troopBody->getComponent<engine::Renderer>()->material().mainTextureOffset();
  EXPECT_NEAR(offset.x, 4.0f / 6, 1e-5f);
  EXPECT_NEAR(offset.y, 4.0f / 6, 1e-5f);
}

TEST_F(ConvoyTest, BodyLookFollowsKindAndSide) {
  baseManager& source = addBase({});
  BaseSetup setup;
  setup.side = Side::neutral;
  setup.node = 2;
  setup.position = {0, 0, 9};
  baseManager& target = addBase(setup);
  struct Case {
    TroopSide side;
    TroopKind kind;
    engine::Color tint;
  } cases[] = {{TroopSide::player, TroopKind::ground, {0.5f, 0.5f, 0.5f, 1}},
               {TroopSide::enemy, TroopKind::aerial, {1, 0, 0, 1}},
               {TroopSide::outlander, TroopKind::ground, {1, 0.6f, 0, 1}}};
  for (const auto& c : cases) {
    troopMover& convoy = addConvoy(c.side, c.kind, 5, source, target);
    // Read before any frame has run, because the look is applied on activation and multiplies the
    // scale the body already has.
    const glm::vec3 scaleBefore = convoy.troopBody->transform().localScale();
    seconds(0.1);
    const bool ground = c.kind == TroopKind::ground;
    auto* body = convoy.troopBody->getComponent<engine::Renderer>();
    // The player's own sheets wear the player's blue under the grey tint.
    const std::string own = c.side == TroopSide::player ? "_player" : "";
    // The shared material tells which sheet was chosen, while the tint is read from the renderer's
    // own material.
    EXPECT_EQ(body->sharedMaterial()->name,
              "materials/campaign/troop_" + std::string(ground ? "ground" : "aerial") + own + ".json");
    EXPECT_EQ(body->material().color(), c.tint);
    EXPECT_NEAR(convoy.troopBody->transform().localScale().x, scaleBefore.x * (ground ? 1.15f : 0.85f), 1e-5f);
    EXPECT_EQ(convoy.smokeFX->activeSelf(), ground);
    EXPECT_EQ(convoy.trailFX_L->activeSelf(), !ground);
    EXPECT_EQ(convoy.trailFX_R->activeSelf(), !ground);
    EXPECT_EQ(convoy.troopNumberIndicator->getComponent<engine::TextMesh>()->text, "5");
    world.destroy(convoy.gameObject());
  }
}

TEST_F(ConvoyTest, StartDelayHoldsTheConvoyBack) {
  baseManager& source = addBase({});
  BaseSetup setup;
  setup.side = Side::neutral;
  setup.node = 2;
  setup.position = {0, 0, 9};
  baseManager& target = addBase(setup);
  troopMover& convoy = addConvoy(TroopSide::player, TroopKind::aerial, 5, source, target);
  // Set before the first frame, so the whole second still lies ahead. The convoy stands still
  // after 0.9 s and has left after 1.2 s.
  convoy.startDelay = 1.0f;
  seconds(0.9);
  EXPECT_FALSE(convoy.activeToMove);
  EXPECT_NEAR(convoy.transform().position().z, 0.0f, 1e-6f);
  seconds(0.3);
  EXPECT_TRUE(convoy.activeToMove);
  EXPECT_GT(convoy.transform().position().z, 0.0f);
}

}  // namespace
}  // namespace campaign_test
