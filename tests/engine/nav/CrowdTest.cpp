// The crowd's harder cases: agents meeting head on, destinations it cannot reach, agents created off the
// mesh, removal in the middle of a frame, and a crowd squeezing through a gap.
#include <gtest/gtest.h>

#include "NavFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

namespace nav_test {
namespace {

TEST_F(NavFixture, TwoAgentsWalkingIntoEachOtherPassWithoutOverlapping) {
  ground(30, 10);
  auto& a = agent("A", {-8, 0, 0});
  auto& b = agent("B", {8, 0, 0});
  a.setDestination({8, 0, 0});
  b.setDestination({-8, 0, 0});
  float closest = 100.0f;
  // The distance is sampled after every frame, because an overlap would last only for the moment
  // of passing.
  for (int i = 0; i < 60 * 10; ++i) {
    frames(1);
    closest = std::min(closest, flat(a.transform().position(), b.transform().position()));
  }
  // Touching agents are one sum of radii apart. The factor allows a tenth of overlap: two radii of
  // 0.4 may come as close as 0.72.
  EXPECT_GT(closest, (a.radius + b.radius) * 0.9f);
  EXPECT_LT(flat(a.transform().position(), {8, 0, 0}), 0.5f);
  EXPECT_LT(flat(b.transform().position(), {-8, 0, 0}), 0.5f);
}

TEST_F(NavFixture, TheMoreImportantAgentKeepsItsLineAndTheOtherGivesWay) {
  ground(30, 10);
  auto& important = agent("Important", {-8, 0, 0});
  auto& yielding = agent("Yielding", {8, 0, 0});
  // The lower number is the more important one.
  important.avoidancePriority = 10;
  yielding.avoidancePriority = 90;
  important.setDestination({8, 0, 0});
  yielding.setDestination({-8, 0, 0});
  float importantOff = 0.0f, yieldingOff = 0.0f;
  for (int i = 0; i < 60 * 8; ++i) {
    frames(1);
    // Both agents start and finish on z = 0, so the largest |z| is how far each was pushed off its
    // line.
    importantOff = std::max(importantOff, std::abs(important.transform().position().z));
    yieldingOff = std::max(yieldingOff, std::abs(yielding.transform().position().z));
  }
  EXPECT_LT(importantOff, yieldingOff);
  EXPECT_LT(flat(important.transform().position(), {8, 0, 0}), 0.5f);
  EXPECT_LT(flat(yielding.transform().position(), {-8, 0, 0}), 0.5f);
}

TEST_F(NavFixture, AnUnreachableDestinationGivesAPartialPathToItsNearestPoint) {
  ground(20, 20);
  // An island the agent cannot reach, and a destination inside a wall's hole.
  ground(6, 6, {20, 0, 0});
  wall("Block", {-5, 0, 5}, {4, 2, 4});
  struct Case {
    const char* what;
    glm::vec3 destination;
    glm::vec3 nearest;
    float tolerance;
  };
  // The ground ends at x = 10 and the block's near face is at z = 3. The mesh stops about an
  // agent's radius short of both, which gives 9.5 and 2.5. The island starts at x = 17, so nothing
  // bridges the gap to it.
  const Case cases[] = {
      {"on an island", {20, 0, 0}, {9.5f, 0, 0}, 0.6f},
      {"inside an obstacle", {-5, 0, 5}, {-5, 0, 2.5f}, 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& a = agent("Walker", {-4, 0, -4});
    // A destination that cannot be reached is still accepted. Only the path status tells that the
    // agent will stop short of it.
    ASSERT_TRUE(a.setDestination(c.destination));
    frames(60 * 8);
    EXPECT_EQ(a.pathStatus(), engine::NavMeshPathStatus::PathPartial);
    EXPECT_LT(flat(a.transform().position(), c.nearest), c.tolerance);
    // The walker is removed before the next row, so that the next one has the ground to itself.
    world.destroy(a.gameObject());
    frames(1);
  }
  // Unlike the cases above, a destination with no mesh anywhere near is refused outright and
  // leaves no path behind.
  auto& far = agent("Far", {0, 0, 0});
  EXPECT_FALSE(far.setDestination({200, 0, 0})) << "no mesh point is near a destination 190 units off";
  EXPECT_FALSE(far.hasPath());
}

TEST_F(NavFixture, AnAgentCreatedOffTheMeshIsPlacedOnItOrLoggedAndLeftStanding) {
  ground(20, 20);
  engine::log::Capture log;
  // The ground ends at x = 10, so this agent starts 0.8 beyond the edge and 1 above it, close
  // enough to be moved onto the mesh. The next one is 30 away from the edge and is not.
  auto& near = agent("Near", {10.8f, 1.0f, 0});
  auto& lost = agent("Lost", {40, 0, 0});
  EXPECT_TRUE(near.isOnNavMesh());
  EXPECT_LT(near.transform().position().x, 10.0f);
  EXPECT_NEAR(near.transform().position().y, 0.0f, 0.3f);
  EXPECT_FALSE(lost.isOnNavMesh());
  EXPECT_TRUE(log.contains("NavMeshAgent on \"Lost\": no navigation mesh within"));
  EXPECT_FALSE(lost.setDestination({0, 0, 0}));
  frames(30);
  // Compared exactly, since an agent without a mesh must not be moved at all.
  EXPECT_EQ(lost.transform().position(), glm::vec3(40, 0, 0));
  EXPECT_EQ(lost.pathStatus(), engine::NavMeshPathStatus::PathInvalid);
  // Moved onto the mesh by game code, it joins.
  EXPECT_TRUE(lost.warp({5, 0, 5}));
  EXPECT_TRUE(lost.isOnNavMesh());
}

TEST(NavWithoutMeshTest, AnAgentInASceneWithoutAMeshIsLoggedAndStands) {
  engine::World world;
  engine::log::Capture log;
  auto& obj = world.createObject("Alone");
  auto& a = obj.addComponent<engine::NavMeshAgent>();
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_FALSE(a.setDestination({3, 0, 3}));
  for (int i = 0; i < 10; ++i) world.frame(kFrame);
  EXPECT_EQ(obj.transform().position(), glm::vec3(0.0f));
  // Exactly one message: neither the refused destination nor the ten frames repeat it.
  EXPECT_EQ(log.count("NavMeshAgent on \"Alone\": the scene has no navigation mesh"), 1);
}

// Removes its own object's agent, or switches it off, from the middle of the update pass.
class Remover : public engine::Behaviour {
 public:
  bool switchOff = false;
  int atFrame = 3;
  void update() override {
    // With the default of 3 the counter reaches 0 in the third update and goes negative after
    // that, so the action does not run again in the following frames.
    if (--atFrame != 0) return;
    auto* a = gameObject().getComponent<engine::NavMeshAgent>();
    if (switchOff) a->setEnabled(false);
    else world().destroy(gameObject());
  }
};

TEST_F(NavFixture, AgentsRemovedOrSwitchedOffDuringAFrameLeaveTheCrowd) {
  ground(20, 20);
  auto& stays = agent("Stays", {-5, 0, 0});
  auto& off = agent("Off", {-5, 0, 2});
  auto& gone = agent("Gone", {-5, 0, -2});
  // Each agent keeps its own z and heads for x = 5, so the three walk side by side on parallel
  // lines.
  for (auto* a : {&stays, &off, &gone}) a->setDestination({5, a->transform().position().y, a->transform().position().z});
  off.gameObject().addComponent<Remover>().switchOff = true;
  gone.gameObject().addComponent<Remover>();
  // Two updates bring the counters down to 1, so all three agents are still there. The next frame
  // triggers both removals.
  frames(2);
  EXPECT_EQ(crowd().agentCount(), 3u);
  frames(1);
  EXPECT_EQ(crowd().agentCount(), 1u);
  const glm::vec3 offAt = off.transform().position();
  frames(30);
  EXPECT_EQ(off.transform().position(), offAt);
  // The remaining agent must keep walking although two others left the crowd during the update
  // pass.
  EXPECT_GT(stays.transform().position().x, -4.0f);
  // Switching the agent on again puts it back in the crowd at once, without waiting for a frame.
  off.setEnabled(true);
  EXPECT_EQ(crowd().agentCount(), 2u);
}

TEST_F(NavFixture, ChasingAMovingTargetEveryFrameSearchesRarely) {
  // Two lines of 100 walking at each other, each agent re-targeting its opposite number every frame.
  ground(60, 40);
  wall("Rock", {0, 0, 6}, {3, 2, 3});
  std::vector<engine::NavMeshAgent*> west, east;
  for (int i = 0; i < 100; ++i) {
    // Each rank holds 25 agents 1.2 apart, and there are four ranks 1 unit apart. Number 27, for
    // example, stands in the second rank at z = -15 + 2 × 1.2 = -12.6.
    const float z = -15.0f + 1.2f * static_cast<float>(i % 25);
    const float back = static_cast<float>(i / 25);
    west.push_back(&agent("W" + std::to_string(i), {-12.0f - back, 0, z}));
    east.push_back(&agent("E" + std::to_string(i), {12.0f + back, 0, z}));
    west.back()->stoppingDistance = east.back()->stoppingDistance = 1.0f;
  }
  constexpr int kFrames = 60 * 5;
  for (int f = 0; f < kFrames; ++f) {
    for (std::size_t i = 0; i < west.size(); ++i) {
      EXPECT_TRUE(west[i]->setDestination(east[i]->transform().position()));
      EXPECT_TRUE(east[i]->setDestination(west[i]->transform().position()));
    }
    frames(1);
  }
  // 60,000 destinations set: the first search of each agent, and a few more where targets moved far.
  EXPECT_LT(crowd().searchesStarted(), 200u * 4u);
  // Progress is counted from the front rank's x of -12, though the ranks start 1.5 further back on
  // average. A mean above 5 therefore stands for more than 6.5 units walked.
  float advanced = 0.0f;
  for (auto* a : west) advanced += a->transform().position().x + 12.0f;
  EXPECT_GT(advanced / 100.0f, 5.0f) << "the west line hardly moved";
}

TEST_F(NavFixture, ADestinationChangedOnceDuringASearchIsWhereTheAgentGoes) {
  // A field of pillars makes long searches; forty at once keep DetourCrowd's queue busy for frames.
  ground(60, 60);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j)
      wall("Pillar", {-24.5f + 7.0f * i, 0, -24.5f + 7.0f * j}, {3, 2, 3});
  std::vector<engine::NavMeshAgent*> agents;
  for (int i = 0; i < 40; ++i) {
    agents.push_back(&agent("A" + std::to_string(i), {-28.0f, 0, -28.0f + 1.4f * i}));
    agents.back()->setDestination({28.0f, 0, 28.0f - 1.4f * i});
  }
  frames(1);
  engine::NavMeshAgent& last = *agents.back();
  // The case depends on changing the destination while the first search is still running, so the
  // test stops here if that search has already ended.
  ASSERT_TRUE(last.pathPending()) << "the search ended at once; the field is too simple for this case";
  // The last agent starts at (-28, 26.6), so this point is 16.6 away on its own side, while its
  // first destination lies across the field at x = 28. If the older search won, the agent would
  // end far from here.
  const glm::vec3 changed(-28.0f, 0, 10.0f);
  ASSERT_TRUE(last.setDestination(changed));
  frames(60 * 12);
  EXPECT_LT(flat(last.transform().position(), changed), 0.5f);
  EXPECT_EQ(last.destination(), changed);
}

TEST_F(NavFixture, TwoHundredAgentsAllGetThroughAChokePoint) {
  // Two rooms joined by a gap 2.4 wide in a wall along x = 0.
  ground(40, 30);
  // Each wall is 15 long and centred 8.7 from the middle, so it runs from 1.2 to 16.2. That leaves
  // the gap of 2.4 and reaches past the ground's edge at 15, so there is no way around the
  // outside.
  wall("North", {0, 0, 8.7f}, {1, 2, 15});
  wall("South", {0, 0, -8.7f}, {1, 2, 15});
  std::vector<engine::NavMeshAgent*> agents;
  for (int i = 0; i < 200; ++i) {
    // Rows of 14 at a spacing of 1.2. With a radius of 0.4 the agents are 0.8 across, so none
    // overlap at the start.
    auto& a = agent("A" + std::to_string(i), {-18.0f + 1.2f * (i % 14), 0, -12.0f + 1.2f * (i / 14)});
    a.radius = 0.4f;
    // Two agents share each destination, numbers 0 and 10 for example, so the test asks only
    // whether everyone has passed the wall, not whether each one stands on its point.
    a.setDestination({14.0f + 0.3f * (i % 10), 0, -8.0f + 1.6f * (i / 20)});
    agents.push_back(&a);
  }
  const int used = framesUntil(
      [&] {
        for (auto* a : agents)
          if (a->transform().position().x < 1.0f) return false;
        return true;
      },
      60 * 90);
  // Counted again after the wait, so a failure tells how many agents are stuck. The wall ends at x
  // = 0.5, so x = 1 is clearly beyond it.
  int behind = 0;
  for (auto* a : agents) behind += a->transform().position().x < 1.0f;
  EXPECT_EQ(behind, 0) << "agents still behind the wall after " << used / 60 << " s";
}

}  // namespace
}  // namespace nav_test
