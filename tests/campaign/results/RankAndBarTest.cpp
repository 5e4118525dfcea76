// The rank table and the experience bar: titles and indexes at the boundaries, and the bar's positions.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/campaign/battlefield/gameManager.h"
#include "game/campaign/results/rankManager.h"
#include "game/campaign/results/xpBarScaler.h"
#include "menus/FlowWorld.h"

namespace flow_test {
namespace {

// Checks both ends of the bands, which are 4000 wide: 3999 is still rank 0 and 4000 is rank 1.
// From 20000 on there is no upper end, so even two thousand million stays at rank 5.
TEST(RankTest, EachTotalGetsTheRankOfItsBand) {
  struct Case {
    int exp;
    int index;
    const char* title;
  };
  const Case cases[] = {{0, 0, "Soldier [lvl 0]"},      {3999, 0, "Soldier [lvl 0]"},   {4000, 1, "Private [lvl 1]"},
                        {7999, 1, "Private [lvl 1]"},   {8000, 2, "Lieutenant [lvl 2]"}, {12000, 3, "Captain [lvl 3]"},
                        {15999, 3, "Captain [lvl 3]"},  {16000, 4, "Colonel [lvl 4]"},  {19999, 4, "Colonel [lvl 4]"},
                        {20000, 5, "General [lvl 5]"},  {2000000000, 5, "General [lvl 5]"}};
  for (const Case& c : cases) {
    // A new world for each case, so a call that stored nothing cannot pass on the values of the
    // case before.
    engine::World world;
    game::rankManager::updateRankState(world, c.exp);
    EXPECT_EQ(world.prefs().getInt("rankIndex"), c.index) << c.exp;
    EXPECT_EQ(world.prefs().getString("currentRank"), c.title) << c.exp;
  }
}

TEST(RankTest, NegativeTotalWritesNothingAndTheTableIsRestoredEveryCall) {
  engine::World world;
  world.prefs().setInt("rankIndex", 3);
  world.prefs().setString("currentRank", "Captain [lvl 3]");
  // The table is spoiled before the call. A total of -1 matches no band and leaves the stored rank
  // alone, but the table must still come back with its own limits and titles.
  game::RankState::of(world).rank_lvl_1_min = 1;
  game::RankState::of(world).rank_lvl_0_lable = "changed";
  game::rankManager::updateRankState(world, -1);
  EXPECT_EQ(world.prefs().getInt("rankIndex"), 3);
  EXPECT_EQ(world.prefs().getString("currentRank"), "Captain [lvl 3]");
  EXPECT_EQ(game::RankState::of(world).rank_lvl_1_min, 4000);
  EXPECT_EQ(game::RankState::of(world).rank_lvl_0_lable, "Soldier [lvl 0]");
}

class BarTest : public FlowWorld {
 protected:
  // Builds a bar and a separate arrow whose x and y values are easy to recognise, so the tests can
  // see that they stay put. The caller stores the experience first and runs a frame afterwards,
  // since the bar reads it when it starts.
  game::xpBarScaler& addBar() {
    engine::GameObject& bar = world.createObject("xpFill");
    engine::GameObject& arrow = world.createObject("xpArrow");
    bar.transform().setLocalPosition({1.0f, 2.0f, 0.0f});
    bar.transform().setLocalScale({0.3f, 0.5f, 1.0f});
    arrow.transform().setLocalPosition({-0.4f, 3.0f, 0.0f});
    auto& scaler = bar.addComponent<game::xpBarScaler>();
    scaler.arrowObject = &arrow;
    return scaler;
  }
};

TEST_F(BarTest, BarAndArrowFollowTheExperienceUpToTheirStops) {
  struct Case {
    int exp;
    float barZ, scaleZ, arrowZ;
  };
  // The bar's z is exp / 4650 - 4.3 and stops at 0, reached at 4.3 x 4650 = 19995. Its length is
  // exp / 2000 and stops at 10. The arrow's z is exp / 2450 - 4.3 and stops at 3.9, reached at 8.2
  // x 2450 = 20090. The cases sit on these stops and beyond them.
  const Case cases[] = {{0, -4.3f, 0.0f, -4.3f},
                        {10000, 10000 / 4650.0f - 4.3f, 5.0f, 10000 / 2450.0f - 4.3f},
                        {19995, 0.0f, 9.9975f, 19995 / 2450.0f - 4.3f},
                        {20090, 0.0f, 10.0f, 3.9f},
                        {50000, 0.0f, 10.0f, 3.9f}};
  for (const Case& c : cases) {
    world.prefs().setInt("userExperience", c.exp);
    game::xpBarScaler& bar = addBar();
    frames(1);
    const engine::Transform& t = bar.transform();
    EXPECT_NEAR(t.localPosition().z, c.barZ, 1e-3f) << c.exp;
    EXPECT_NEAR(t.localScale().z, c.scaleZ, 1e-3f) << c.exp;
    EXPECT_NEAR(bar.arrowObject->transform().localPosition().z, c.arrowZ, 1e-3f) << c.exp;
    // Only z moves.
    EXPECT_EQ(t.localPosition().x, 1.0f);
    EXPECT_EQ(t.localScale().y, 0.5f);
    EXPECT_EQ(bar.arrowObject->transform().localPosition().y, 3.0f);
    // Only the bar goes; its arrow stays in the world. The next bar is unaffected, as it holds its
    // own arrow through arrowObject.
    world.destroy(bar.gameObject());
  }
}

TEST_F(BarTest, ReadsTheExperienceAgainHalfASecondAfterACampaignLevelEnds) {
  world.prefs().setInt("userExperience", 1000);
  game::xpBarScaler& bar = addBar();
  frames(1);
  world.prefs().setInt("userExperience", 9000);
  seconds(1.0);
  EXPECT_EQ(bar.xp, 1000.0f) << "the level is still running";

  // This object is what marks the world as a campaign level for the bar; the test below leaves it
  // out and the bar does not read again.
  world.createObject("___SceneGraph");
  game::CampaignState::of(world).GameIsFinished = true;
  // Checks on both sides of the half second: after 0.45 the old value still stands, after 0.55 the
  // new one has been read.
  seconds(0.45);
  EXPECT_EQ(bar.xp, 1000.0f);
  seconds(0.1);
  EXPECT_EQ(bar.xp, 9000.0f);
  EXPECT_TRUE(bar.fetchPrefs);
}

// The level is marked as finished here too, but there is no ___SceneGraph, so the stored 9000 is
// ignored.
TEST_F(BarTest, OutsideACampaignLevelKeepsTheValueReadAtTheStart) {
  world.prefs().setInt("userExperience", 1000);
  game::xpBarScaler& bar = addBar();
  frames(1);
  world.prefs().setInt("userExperience", 9000);
  game::CampaignState::of(world).GameIsFinished = true;
  seconds(1.0);
  EXPECT_EQ(bar.xp, 1000.0f);
}

}  // namespace
}  // namespace flow_test
