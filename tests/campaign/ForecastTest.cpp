// The arrival forecast over the bases in reach: what it says for a capture, a shortfall, a reinforcement,
// growth on the way, an earlier convoy and a hidden or glanced enemy garrison, and that it comes true when
// the troops are sent right after reading it and nothing else intervenes.
#include <gtest/gtest.h>

#include "CampaignWorld.h"
#include "engine/prefs/Prefs.h"
#include "game/campaign/battlefield/arrivalForecast.h"

namespace campaign_test {
namespace {

using game::arrivalForecast;
using game::baseManager;

class ForecastTest : public CampaignWorld {
 protected:
  struct Map {
    baseManager* home;
    baseManager* target;
  };
  /// The player's base at the origin and a target `distance` to the right, joined by a route.
  Map map(const BaseSetup& target, float distance = 6.0f, int homeGarrison = 40) {
    BaseSetup h;
    h.garrison = homeGarrison;
    h.capacity = 100;
    h.speed = 0.0f;
    h.reach = {2};
    baseManager& home = addBase(h, "Home");
    BaseSetup t = target;
    t.node = 2;
    t.position = {distance, 0.0f, 0.0f};
    baseManager& other = addBase(t, "Target");
    addRoute(home, other, {{distance / 2, 0.0f, 1.0f}, t.position});
    frames(1);
    return {&home, &other};
  }
  std::string forecastNow(Map m, int troops) {
    return arrivalForecast::label(arrivalForecast::forecast(world, *m.home, *m.target, troops, kFrame));
  }
  /// Sends `troops` as a tap order would, plays until the convoy has arrived, and says what the base holds.
  std::string sendAndSee(Map m, int troops) {
    auto& touch = game::TouchState::of(world);
    touch.selectedBase = &m.home->gameObject();
    touch.objectTapped = &m.target->gameObject();
    m.home->totalSelectedUnit = troops;
    m.home->canCreateTroops = true;
    const Side before = m.target->baseAlliance;
    frames(1);
    engine::Handle<engine::GameObject> convoy;
    for (auto* object : world.findGameObjectsWithTag("Troop"))
      if (object->name().starts_with("PlayerGroundTroop_")) convoy = object;
    EXPECT_TRUE(convoy) << "the order was sent";
    for (int i = 0; i < 60 * 60 && convoy; ++i) frames(1);
    const baseManager& t = *m.target;
    if (t.baseAlliance == Side::captured)
      return "+" + std::to_string(t.baseCurrentPopulation) + (before != Side::captured ? " \u2713" : "");
    return "\u2212" + std::to_string(t.baseCurrentPopulation);
  }
};

TEST_F(ForecastTest, ForecastComesTrueWhenNothingIntervenes) {
  struct Case {
    const char* what;
    BaseSetup target;
    int troops;
    const char* expected;  // "" where only the comparison with the outcome counts
  };
  auto base = [](Side side, int garrison, int fortification, float rate, Kind kind = Kind::ground) {
    BaseSetup b;
    b.kind = kind;
    b.side = side;
    b.garrison = garrison;
    b.capacity = 100;
    b.fortification = fortification;
    b.speed = rate;
    return b;
  };
  const Case cases[] = {
      {"capture of a neutral base", base(Side::neutral, 8, 1, 1.0f), 15, "+7 \u2713"},
      {"shortfall against a fortified base", base(Side::neutral, 20, 2, 1.0f), 10, "\u221215"},
      {"reinforcement with growth on the way", base(Side::captured, 5, 1, 0.0f), 10, "+15"},
      {"growth during travel", base(Side::enemy, 25, 1, 1.3f), 40, ""},
      {"across kinds the garrison counts twice", base(Side::neutral, 12, 1, 0.0f, Kind::aerial), 30, "+6 \u2713"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    newWorld();
    const Map m = map(c.target);
    // An enemy garrison counts while it shows, as in the glance after an attack.
    m.target->showPopulationAfterAttack = c.target.side == Side::enemy;
    const std::string said = forecastNow(m, c.troops);
    if (*c.expected) {
      EXPECT_EQ(said, c.expected);
    }
    EXPECT_EQ(sendAndSee(m, c.troops), said);
  }
}

TEST_F(ForecastTest, GrowthOnTheWayCountsUntilArrival) {
  BaseSetup t;
  t.side = Side::enemy;
  t.garrison = 10;
  t.capacity = 100;
  t.speed = 1.0f;
  Map m = map(t, 9.0f);
  m.target->showPopulationAfterAttack = true;
  const auto result = arrivalForecast::forecast(world, *m.home, *m.target, 30, kFrame);
  EXPECT_FALSE(result.hidden);
  EXPECT_GT(result.travelSeconds, 9.0f);
  // About one troop a second grows while the convoy drives some nine and a half seconds.
  EXPECT_EQ(result.side, Side::captured);
  EXPECT_NEAR(result.garrison, 30 - 10 - static_cast<int>(result.travelSeconds), 1);
}

TEST_F(ForecastTest, EarlierConvoyIsAppliedFirst) {
  BaseSetup t;
  t.side = Side::neutral;
  t.garrison = 10;
  t.capacity = 100;
  Map m = map(t);
  EXPECT_EQ(forecastNow(m, 15), "+5 \u2713");
  // An enemy convoy close by takes the base first and holds it with 2 and what grows until ours arrives.
  BaseSetup s;
  s.side = Side::enemy;
  s.node = 3;
  s.position = {6.0f, 0.0f, 3.0f};
  baseManager& enemy = addBase(s, "EnemyBase");
  addConvoy(TroopSide::enemy, TroopKind::aerial, 12, enemy, *m.target);
  frames(10);
  const std::string said = forecastNow(m, 15);
  EXPECT_NE(said, "+5 \u2713");
  EXPECT_EQ(sendAndSee(m, 15), said);
  // Too slow to arrive before ours: it does not count.
  newWorld();
  m = map(t, 3.0f);
  s.position = {3.0f, 0.0f, 30.0f};
  baseManager& far = addBase(s, "FarEnemy");
  game::troopMover& slow = addConvoy(TroopSide::enemy, TroopKind::ground, 12, far, *m.target);
  slow.speed = 0.2f;
  frames(10);
  EXPECT_EQ(forecastNow(m, 15), "+5 \u2713");
}

TEST_F(ForecastTest, EnemyGarrisonCountsOnlyWhileItShows) {
  BaseSetup t;
  t.side = Side::enemy;
  t.garrison = 4;
  t.capacity = 5;
  Map m = map(t);
  EXPECT_EQ(forecastNow(m, 20), "?");
  m.target->showPopulationAfterAttack = true;
  EXPECT_EQ(forecastNow(m, 20), "+15 \u2713");
}

TEST_F(ForecastTest, LabelsShowOverBasesInReachOfTheSelectionUnlessTurnedOff) {
  BaseSetup t;
  t.side = Side::neutral;
  t.garrison = 8;
  Map m = map(t);
  BaseSetup o;
  o.side = Side::neutral;
  o.node = 3;
  o.position = {0.0f, 0.0f, 6.0f};
  baseManager& outOfReach = addBase(o, "OutOfReach");
  engine::GameObject& manager = world.createObject("GlobalTouchManager");
  manager.setTag("GlobalTouchManager");
  manager.addComponent<game::globalTouchManager>();
  frames(1);
  auto* forecasts = manager.getComponent<arrivalForecast>();
  ASSERT_NE(forecasts, nullptr);
  EXPECT_EQ(forecasts->shownOver(*m.target), "");

  auto& touch = game::TouchState::of(world);
  touch.selectedBase = &m.home->gameObject();
  touch.selectionLevel = 2;
  m.home->isDoubleSelected = true;
  m.home->totalSelectedUnit = 40;
  frames(1);
  EXPECT_EQ(forecasts->shownOver(*m.target), "+32 \u2713");
  EXPECT_EQ(forecasts->shownOver(outOfReach), "");

  world.prefs().setInt("arrivalForecasts", 0);
  frames(1);
  EXPECT_EQ(forecasts->shownOver(*m.target), "");
  world.prefs().setInt("arrivalForecasts", 1);
  touch.selectionLevel = 0;
  touch.selectedBase = nullptr;
  frames(1);
  EXPECT_EQ(forecasts->shownOver(*m.target), "");
}

TEST_F(ForecastTest, GrowthDuringTravelComesTrueOnRoutesOfEveryLength) {
  // Route lengths and growth rates spread so that arrivals fall at every point of a growth period.
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    newWorld();
    BaseSetup t;
    t.side = Side::captured;
    t.garrison = 5;
    t.capacity = 100;
    t.speed = 0.7f + 0.11f * static_cast<float>(i);
    const Map m = map(t, 3.0f + 0.37f * static_cast<float>(i));
    const std::string said = forecastNow(m, 10);
    EXPECT_EQ(sendAndSee(m, 10), said);
  }
}

}  // namespace
}  // namespace campaign_test
