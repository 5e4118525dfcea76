// Agents walking on the mesh: around obstacles, into their stopping distance, stopped and moving on,
// frozen by the time scale.
#include <gtest/gtest.h>

#include "NavFixture.h"

namespace nav_test {
namespace {

class AgentWalkTest : public NavFixture {
 protected:
  // A 30 × 20 ground with a wall across the middle, 12 long, between the agent and its goal.
  void SetUp() override {
    ground(30, 20);
    wall("Wall", {0, 0, 0}, {1, 2, 12});
  }
};

TEST_F(AgentWalkTest, WalksAroundAnObstacleToAPointBehindIt) {
  auto& a = agent("Walker", {-8, 0, 0});
  ASSERT_TRUE(a.isOnNavMesh());
  const glm::vec3 goal(8, 0, 0);
  ASSERT_TRUE(a.setDestination(goal));
  EXPECT_TRUE(a.pathPending());
  float widest = 0.0f;
  const int used = framesUntil(
      [&] {
        const glm::vec3 p = a.transform().position();
        // Never through the wall (1 across, grown by the agent's radius).
        if (std::abs(p.x) < 0.9f) widest = std::max(widest, std::abs(p.z));
        return flat(p, goal) < 0.3f;
      },
      60 * 20);
  EXPECT_LT(used, 60 * 20) << "the agent did not arrive";
  EXPECT_GT(widest, 6.0f) << "the agent crossed the wall's line inside the wall";
  EXPECT_EQ(a.pathStatus(), engine::NavMeshPathStatus::PathComplete);
  EXPECT_FALSE(a.pathPending());
  // Facing its last motion, toward +x.
  EXPECT_GT(a.transform().forward().x, 0.5f);
}

TEST_F(AgentWalkTest, StandsWithinItsStoppingDistanceAndNotBefore) {
  struct Case {
    float stoppingDistance;
    bool autoBraking;
    // Without braking it runs on for as long as its deceleration takes (3.5² / (2 × 8) ≈ 0.77).
    float overrun;
  };
  for (const Case c : {Case{2.0f, true, 0.3f}, Case{2.0f, false, 0.9f}, Case{4.0f, true, 0.3f}}) {
    SCOPED_TRACE(testing::Message() << "stopping distance " << c.stoppingDistance << ", braking " << c.autoBraking);
    auto& a = agent("Walker", {-12, 0, 8});
    a.stoppingDistance = c.stoppingDistance;
    a.autoBraking = c.autoBraking;
    const glm::vec3 goal(-2, 0, 8);
    ASSERT_TRUE(a.setDestination(goal));
    frames(60 * 8);
    const float d = flat(a.transform().position(), goal);
    EXPECT_LE(d, c.stoppingDistance + 0.05f);
    EXPECT_GT(d, c.stoppingDistance - c.overrun) << "it walked well past its stopping distance";
    EXPECT_LT(glm::length(a.velocity()), 0.05f);
    EXPECT_TRUE(a.hasPath());
    world.destroy(a.gameObject());
    frames(1);
  }
}

TEST_F(AgentWalkTest, StopKeepsThePathAndMovingOnResumesIt) {
  auto& a = agent("Walker", {-12, 0, -8});
  const glm::vec3 goal(12, 0, -8);
  ASSERT_TRUE(a.setDestination(goal));
  frames(60);
  a.setIsStopped(true);
  frames(60);  // time to brake
  const glm::vec3 held = a.transform().position();
  frames(60);
  EXPECT_LT(flat(a.transform().position(), held), 0.01f);
  EXPECT_TRUE(a.isStopped());
  EXPECT_TRUE(a.hasPath());
  EXPECT_EQ(a.destination(), goal);
  const auto searches = crowd().searchesStarted();
  a.setIsStopped(false);
  frames(60 * 8);
  EXPECT_LT(flat(a.transform().position(), goal), 0.3f);
  EXPECT_EQ(crowd().searchesStarted(), searches) << "moving on searched a new path";
}

TEST_F(AgentWalkTest, TimeScaleZeroFreezesEveryAgent) {
  std::vector<engine::NavMeshAgent*> agents;
  for (int i = 0; i < 6; ++i) {
    agents.push_back(&agent("A" + std::to_string(i), {-12, 0, -6.0f + 2.0f * i}));
    agents.back()->setDestination({12, 0, 6.0f - 2.0f * i});
  }
  frames(30);
  world.time().setTimeScale(0.0f);
  std::vector<glm::vec3> before;
  for (auto* a : agents) before.push_back(a->transform().position());
  frames(120);
  for (std::size_t i = 0; i < agents.size(); ++i) EXPECT_EQ(agents[i]->transform().position(), before[i]);
  world.time().setTimeScale(1.0f);
  frames(10);
  EXPECT_NE(agents[0]->transform().position(), before[0]);
}

}  // namespace
}  // namespace nav_test
