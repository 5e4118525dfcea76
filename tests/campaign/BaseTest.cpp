// Bases: naming and looks on creation, growth and capacity, size bands, counters and glances, selection
// tint and pulse, convoy emission with the good-retreat window, and the reach of aerial bases.
#include <gmock/gmock.h>

#include "CampaignWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"

namespace campaign_test {
namespace {

using game::baseManager;

class BaseTest : public CampaignWorld {};

// For fortification 1 to 3 the look's number is 2 × (level − 1), plus 1 for an aerial base: an
// outlander aerial base of level 3 gives 4 + 1 = 5. Levels 0 and 4 lie just outside the range. The
// side Side::captured goes by "Player" in the object's name.
TEST_F(BaseTest, CreationNamesTheBaseAndPicksItsLookBySideKindAndFortification) {
  struct Case {
    Side side;
    Kind kind;
    int fortification;
    const char* prefix;
    const char* look;
  } cases[] = {
      {Side::neutral, Kind::ground, 1, "__NeutralGroundBase_", "neutral 0"},
      {Side::captured, Kind::aerial, 1, "__PlayerAerialBase_", "captured 1"},
      {Side::enemy, Kind::ground, 2, "__EnemyGroundBase_", "enemy 2"},
      {Side::outlander, Kind::aerial, 3, "__OutlanderAerialBase_", "outlander 5"},
      {Side::captured, Kind::ground, 3, "__PlayerGroundBase_", "captured 4"},
      {Side::enemy, Kind::aerial, 0, "__EnemyAerialBase_", ""},
      {Side::enemy, Kind::aerial, 4, "__EnemyAerialBase_", ""},
  };
  for (const auto& c : cases) {
    BaseSetup setup;
    setup.side = c.side;
    setup.kind = c.kind;
    setup.fortification = c.fortification;
    setup.garrison = 12;
    baseManager& base = addBase(setup);
    const std::string name = base.gameObject().name();
    SCOPED_TRACE(name);
    // A search from the end limited to position 0 can match only at the start, so this tests for
    // the prefix. It is an ASSERT because the next line cuts the name at the prefix's length.
    ASSERT_EQ(name.rfind(c.prefix, 0), 0u);
    const int number = std::stoi(name.substr(std::string(c.prefix).size()));
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 999);
    EXPECT_EQ(materialName(base), c.look);
    // No frame has run since creation, so growth cannot have changed the garrison yet.
    EXPECT_EQ(base.baseCurrentPopulation, 12);
  }
}

TEST_F(BaseTest, PlayerBaseStartsWithNothingSelectedAndItsBubbleHidden) {
  baseManager& base = addBase({});
  EXPECT_EQ(base.totalSelectedUnit, 0);
  EXPECT_FALSE(base.selectedUnitBubble->activeSelf());
  EXPECT_FALSE(base.selectedUnitCounter->activeSelf());
}

// The first two rows bracket one growth step: nothing at 0.99 s, one unit at 1.05 s. At 3.2 s
// three units have come. Neutral bases and finished games do not grow.
TEST_F(BaseTest, GrowthAddsAUnitEachTimeTheAccumulatorPassesOneAndStopsAtCapacity) {
  struct Case {
    Side side;
    int garrison;
    int capacity;
    bool finished;
    double seconds;
    int expected;
  } cases[] = {
      {Side::captured, 5, 30, false, 1.05, 6},   // a unit a little more than once a second
      {Side::captured, 5, 30, false, 0.99, 5},
      {Side::enemy, 5, 30, false, 3.2, 8},
      {Side::outlander, 29, 30, false, 5.0, 30},  // one more unit, then growth stops at the capacity
      {Side::captured, 35, 30, false, 3.0, 35},   // above the capacity: no growth, and no loss either
      {Side::neutral, 5, 30, false, 3.0, 5},
      {Side::captured, 5, 30, true, 3.0, 5},
  };
  for (const auto& c : cases) {
    // A new world for each case keeps the clock and the campaign state of the last case out of
    // this one.
    newWorld();
    BaseSetup setup;
    setup.side = c.side;
    setup.garrison = c.garrison;
    setup.capacity = c.capacity;
    baseManager& base = addBase(setup);
    // Set after the base exists but before the first counted frame, so the whole span runs under
    // this state.
    game::CampaignState::of(world).GameIsFinished = c.finished;
    seconds(c.seconds);
    EXPECT_EQ(base.baseCurrentPopulation, c.expected) << "side " << static_cast<int>(c.side) << " for " << c.seconds << " s";
    world.destroy(base.gameObject());
  }
}

// Both ends of each band are tried: 1 to 30, 31 to 60, 61 to 100 and 101 to 1000000. A larger
// capacity gives a wider disc and a smaller counter scale, since the counter hangs on the disc.
TEST_F(BaseTest, CapacityPicksTheDiscAndCounterScale) {
  struct Case {
    int capacity;
    float disc;
    float counter;
  } cases[] = {{1, 1.9f, 0.5f},     {30, 1.9f, 0.5f},    {31, 2.3f, 0.41f},    {60, 2.3f, 0.41f},
               {61, 2.7f, 0.36f},   {100, 2.7f, 0.36f},  {101, 3.1f, 0.32f},   {1000000, 3.1f, 0.32f}};
  for (const auto& c : cases) {
    BaseSetup setup;
    setup.capacity = c.capacity;
    baseManager& base = addBase(setup);
    // The correction is set before the frame that applies the scale. It multiplies all three axes
    // of the disc, so 1.9 becomes 2.85 and the thickness 0.001 becomes 0.0015, while the counter's
    // own scale is left uncorrected.
    base.baseScaleCorrection = 1.5f;
    frames(1);
    const glm::vec3 s = base.transform().localScale();
    EXPECT_FLOAT_EQ(s.x, c.disc * 1.5f) << c.capacity;
    EXPECT_FLOAT_EQ(s.y, 0.001f * 1.5f) << c.capacity;
    EXPECT_FLOAT_EQ(s.z, c.disc * 1.5f) << c.capacity;
    EXPECT_FLOAT_EQ(base.populationCounter->transform().localScale().x, c.counter) << c.capacity;
  }
}

TEST_F(BaseTest, CapacityOutsideEveryBandLeavesTheScalesAsAuthored) {
  // These are the values next to the outer edges, 0 and 1000001, and a negative one. No band
  // matches, so both scales keep the 1 they were created with.
  for (int capacity : {0, -3, 1000001}) {
    BaseSetup setup;
    setup.capacity = capacity;
    setup.side = Side::neutral;
    baseManager& base = addBase(setup);
    frames(1);
    EXPECT_EQ(base.transform().localScale(), glm::vec3(1.0f)) << capacity;
    EXPECT_EQ(base.populationCounter->transform().localScale(), glm::vec3(1.0f)) << capacity;
  }
}

TEST_F(BaseTest, EnemyGarrisonShowsOnlyDuringAThreeSecondGlance) {
  BaseSetup setup;
  setup.side = Side::enemy;
  setup.garrison = 9;
  // A garrison equal to the capacity does not grow, so the counter still reads 9 during the
  // glance.
  setup.capacity = 9;
  baseManager& enemy = addBase(setup);
  frames(1);
  EXPECT_FALSE(counterShown(enemy));

  enemy.showPopulationAfterAttack = true;
  frames(1);
  EXPECT_TRUE(counterShown(enemy));
  EXPECT_EQ(counterText(enemy), "9");
  seconds(1.5);
  enemy.showPopulationAfterAttack = true;  // a second failed attack does not lengthen the glance
  // The glance is now about 2.95 s old and still open, and the next 0.1 s ends it. Had the second
  // request restarted the time, the counter would stay until about 4.5 s.
  seconds(1.45);
  EXPECT_TRUE(counterShown(enemy));
  seconds(0.1);
  EXPECT_FALSE(counterShown(enemy));
  EXPECT_FALSE(enemy.showPopulationAfterAttack);
  EXPECT_TRUE(enemy.showPopulationAfterAttackFlag);
}

TEST_F(BaseTest, PlayerAndNeutralCountersAlwaysShowTheGarrison) {
  BaseSetup neutral;
  neutral.side = Side::neutral;
  neutral.garrison = 4;
  baseManager& n = addBase(neutral);
  // A base from default settings belongs to the player and holds 10 troops, which the last line
  // relies on.
  baseManager& p = addBase({});
  frames(1);
  EXPECT_EQ(counterText(n), "4");
  EXPECT_TRUE(counterShown(p));
  EXPECT_EQ(counterText(p), "10");
}

TEST_F(BaseTest, NegativeGarrisonIsRaisedToOne) {
  baseManager& base = addBase({});
  // Written straight into the field, as a loss in battle could leave it; the next frame has to
  // correct it.
  base.baseCurrentPopulation = -4;
  frames(1);
  EXPECT_EQ(base.baseCurrentPopulation, 1);
}

TEST_F(BaseTest, SelectionTintsTheDiscAndShowsTheSelectedCount) {
  baseManager& base = addBase({});
  base.totalSelectedUnit = 5;
  // Half selection gives a green channel of 0.5 and double selection 0, which makes the two tints
  // distinct.
  base.isHalfSelected = true;
  frames(1);
  EXPECT_FLOAT_EQ(tint(base).g, 0.5f);
  EXPECT_TRUE(base.selectedUnitBubble->activeSelf());
  EXPECT_EQ(base.selectedUnitCounter->getComponent<engine::TextMesh>()->text, "5");

  // The half flag stays set, so this also shows that the double selection wins when both are on.
  base.isDoubleSelected = true;
  frames(1);
  EXPECT_FLOAT_EQ(tint(base).g, 0.0f);

  // The count of 5 is not cleared here, so it is the flags that hide the bubble and its number.
  base.isHalfSelected = base.isDoubleSelected = false;
  frames(1);
  EXPECT_EQ(tint(base), engine::Color(1, 1, 1, 1));
  EXPECT_FALSE(base.selectedUnitBubble->activeSelf());
  EXPECT_FALSE(base.selectedUnitCounter->activeSelf());
}

TEST_F(BaseTest, HighlightPulsesTheAlphaOncePerOnePointTwoSeconds) {
  BaseSetup setup;
  setup.side = Side::enemy;
  baseManager& base = addBase(setup);
  base.isHighlighted = true;
  // Both start outside the alpha's range of 0.5 to 1, so the first sample replaces them.
  float lowest = 2.0f, highest = -1.0f;
  // The swing goes 0.5 up and 0.5 down at 1/1.2 a second, which makes 1.2 s for a cycle. At sixty
  // frames a second that is 72 frames, enough to meet both the low and the high end.
  for (int i = 0; i < 72; ++i) {
    frames(1);
    const float t = world.time().time();
    const float expected = 0.5f + engine::maths::pingPong(t / 1.2f, 0.5f);
    EXPECT_NEAR(tint(base).a, expected, 1e-5f);
    lowest = std::min(lowest, tint(base).a);
    highest = std::max(highest, tint(base).a);
  }
  EXPECT_LT(lowest, 0.52f);
  EXPECT_GT(highest, 0.98f);
  base.isHighlighted = false;
  frames(1);
  EXPECT_FLOAT_EQ(tint(base).a, 1.0f);
}

TEST_F(BaseTest, AerialBaseReachesEveryOtherBaseWhateverItsSide) {
  BaseSetup aerial;
  aerial.kind = Kind::aerial;
  aerial.node = 7;
  // No base has node 99. The value must vanish from the result, which shows that an aerial base's
  // authored reach is replaced.
  aerial.reach = {99};
  baseManager& air = addBase(aerial);
  std::vector<int> expected;
  int node = 1;
  for (Side side : {Side::neutral, Side::enemy, Side::outlander, Side::captured}) {
    BaseSetup other;
    other.side = side;
    other.node = node;
    // Nodes are collected in the order the bases are created, and the comparison below depends on
    // that order.
    expected.push_back(node++);
    addBase(other);
  }
  BaseSetup ground;
  ground.reach = {2};
  baseManager& groundBase = addBase(ground);
  // The ground base keeps the default node 1, which the neutral base also has, so the expected
  // list is 1, 2, 3, 4, 1: duplicates stay, and the aerial base's own node 7 is absent.
  expected.push_back(1);
  frames(1);
  EXPECT_EQ(air.nodesInReach, expected);
  // A ground base is the contrast: its authored reach stays as given.
  EXPECT_EQ(groundBase.nodesInReach, std::vector<int>{2});
}

// Emission as the touch orders leave it: the source selected, the target tapped, the request set.
class EmissionTest : public BaseTest {
 protected:
  struct Sent {
    int troops = 0;
    int convoys = 0;
  };
  // Sets the same state a touch order leaves behind, runs the one frame in which the source
  // answers, and adds up what appeared. It counts all objects tagged "Troop" in the world, so
  // convoys from an earlier call must be destroyed first or they are counted again.
  Sent emit(baseManager& source, baseManager& target) {
    game::TouchState::of(world).selectedBase = &source.gameObject();
    game::TouchState::of(world).objectTapped = &target.gameObject();
    // The request is set last, when source and target are both in place, and is used up by the
    // frame that follows.
    source.canCreateTroops = true;
    frames(1);
    Sent sent;
    for (auto* convoy : world.findGameObjectsWithTag("Troop")) {
      sent.troops += convoy->getComponent<game::troopMover>()->troopPower;
      ++sent.convoys;
    }
    return sent;
  }
};

// A half selection rounds down: of 7 troops 3 go and 4 stay. What is sent is the smaller of the
// selected count and the garrison at emission, and the window opens only if something was sent and
// nothing is left.
TEST_F(EmissionTest, SendsTheSelectedCountAndOpensTheRetreatWindowOnlyWhenItEmptiesTheBase) {
  struct Case {
    bool full;
    int garrisonAtSelection;
    int garrisonAtEmission;
    int sent;
    int left;
    bool window;
  } cases[] = {
      {true, 7, 7, 7, 0, true},
      {false, 7, 7, 3, 4, false},
      {true, 7, 8, 7, 1, false},  // grown since the selection: not emptied
      {true, 5, 3, 3, 0, true},   // an attack left fewer troops than selected: only those go, and it empties
      {true, 2, 0, 0, 0, false},  // nothing left to send
  };
  for (const auto& c : cases) {
    newWorld();
    BaseSetup setup;
    setup.garrison = c.garrisonAtSelection;
    setup.capacity = 7;  // no growth during the case
    baseManager& source = addBase(setup);
    BaseSetup other;
    other.side = Side::neutral;
    other.node = 2;
    baseManager& target = addBase(other);
    source.isDoubleSelected = c.full;
    source.isHalfSelected = !c.full;
    // Fixes the count from the flags and the present garrison. It has to come before the next
    // line, which changes the garrison to stand for growth or an attack between selection and
    // order.
    source.getTotalSelectedUnits();
    source.baseCurrentPopulation = c.garrisonAtEmission;
    // The capture must exist before the emission, as the two messages checked below are written
    // during it.
    engine::log::Capture log;
    const Sent sent = emit(source, target);
    SCOPED_TRACE(testing::Message() << "selected " << c.garrisonAtSelection << " full " << c.full << " emission at "
                                    << c.garrisonAtEmission);
    EXPECT_EQ(sent.troops, c.sent);
    // An empty base must send no convoy at all, not one with zero troops.
    EXPECT_EQ(sent.convoys, c.sent > 0 ? 1 : 0);
    EXPECT_EQ(source.baseCurrentPopulation, c.left);
    EXPECT_EQ(source.goodRetreatBonus, c.window);
    EXPECT_EQ(log.contains("there is no troop in the base. please wait a little ;)"), c.sent == 0);
    EXPECT_EQ(log.contains("troops created"), c.sent > 0);
    EXPECT_FALSE(source.canCreateTroops);
    // Convoys, source and target are cleared at the end of the case so that nothing tagged "Troop"
    // is left to be counted.
    for (auto* convoy : world.findGameObjectsWithTag("Troop")) world.destroy(*convoy);
    world.destroy(source.gameObject());
    world.destroy(target.gameObject());
    frames(1);
  }
}

// The same player order is given from a ground and an aerial base, so the differences in name,
// speed, kind and path come from the source alone.
TEST_F(EmissionTest, ConvoyIsFilledInByTheSourceKind) {
  BaseSetup groundSpec;
  baseManager& ground = addBase(groundSpec);
  BaseSetup airSpec;
  airSpec.kind = Kind::aerial;
  airSpec.node = 2;
  baseManager& air = addBase(airSpec);
  BaseSetup targetSpec;
  targetSpec.side = Side::enemy;
  targetSpec.node = 3;
  baseManager& target = addBase(targetSpec);
  // Only the ground pair gets a route. Its convoy must hold this very object as its path.
  engine::GameObject& route = addRoute(ground, target, {{1, 0, 0}, {2, 0, 0}});

  // The count is written directly, without selection flags, since emission reads only the number.
  ground.totalSelectedUnit = 4;
  emit(ground, target);
  auto convoys = world.findGameObjectsWithTag("Troop");
  ASSERT_EQ(convoys.size(), 1u);
  auto* mover = convoys[0]->getComponent<game::troopMover>();
  EXPECT_THAT(convoys[0]->name(), testing::StartsWith("PlayerGroundTroop_"));
  EXPECT_EQ(mover->speed, 1.0f);
  EXPECT_EQ(mover->troopAppliance, TroopKind::ground);
  EXPECT_EQ(mover->troopAlliance, TroopSide::player);
  EXPECT_EQ(mover->pathToFollow.get(), &route.transform());
  EXPECT_EQ(mover->destination.get(), &target.transform());
  EXPECT_EQ(mover->startPoint.get(), &ground.transform());
  // Removed before the second order, so that exactly one convoy is found again.
  world.destroy(*convoys[0]);

  air.totalSelectedUnit = 4;
  emit(air, target);
  convoys = world.findGameObjectsWithTag("Troop");
  ASSERT_EQ(convoys.size(), 1u);
  mover = convoys[0]->getComponent<game::troopMover>();
  EXPECT_THAT(convoys[0]->name(), testing::StartsWith("PlayerAerialTroop_"));
  EXPECT_EQ(mover->speed, 2.0f);
  EXPECT_EQ(mover->troopAppliance, TroopKind::aerial);
  // An aerial convoy carries no path; it has just its start and destination.
  EXPECT_FALSE(mover->pathToFollow);
}

TEST_F(EmissionTest, GoodRetreatWindowStaysOpenForTwoSeconds) {
  BaseSetup setup;
  setup.garrison = 6;
  setup.capacity = 6;
  baseManager& source = addBase(setup);
  BaseSetup other;
  other.side = Side::neutral;
  other.node = 2;
  baseManager& target = addBase(other);
  // All six troops go, which empties the base and so meets the condition for the window.
  source.totalSelectedUnit = 6;
  emit(source, target);
  EXPECT_TRUE(source.goodRetreatBonus);
  // Together with the frame of the emission this stays just under two seconds; the next 0.1 s
  // passes the limit and closes the window.
  seconds(1.95);
  EXPECT_TRUE(source.goodRetreatBonus);
  seconds(0.1);
  EXPECT_FALSE(source.goodRetreatBonus);
}

}  // namespace
}  // namespace campaign_test
