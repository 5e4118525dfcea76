// Clouds: whether a scene gets any, when and where they come, how they drift and leave.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/effects/CloudMover.h"
#include "game/effects/FXCreator.h"

namespace {

// Tests cloud creation and cloud movement under controlled chance. A creator is given this
// one-node template and a fixed draw in place of its chance roll, while waiting times and speeds
// still vary. Stepping the world records when objects named "CloudFX" appear, and the tests
// compare those times, the entry positions and the drift with expected ranges. Mover tests skip
// the creator and place a cloud by hand.
engine::TemplateRef cloudTemplate() {
  std::vector<std::unique_ptr<engine::GameObject>> nodes;
  nodes.push_back(std::make_unique<engine::GameObject>(nullptr, "cloud"));
  nodes.front()->addComponent<game::CloudMover>();
  return std::make_shared<const engine::Template>("templates/cloud.json", std::move(nodes));
}

struct CloudSky {
  engine::World world;
  game::FXCreator* creator = nullptr;
  std::vector<float> creationTimes;

  explicit CloudSky(float draw) {
    creator = &world.createObject("FX").addComponent<game::FXCreator>();
    creator->cloudFX = {cloudTemplate()};
    // The draw is captured by value because the constructor's parameter is gone by the time the
    // creator calls this. The same number answers each call, so it decides both the chance and the
    // side.
    creator->drawChance = [draw] { return draw; };
  }
  // Steps 0.1 s frames, noting the game time of every frame a new "CloudFX" appears.
  void run(float seconds) {
    // Counting starts from zero on each call, so clouds left from an earlier run would be noted as
    // new. The tests run a sky once.
    std::size_t seen = 0;
    // Adding 0.5 rounds to the nearest frame count, so 120 s gives 1200 frames despite float
    // error.
    for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i) {
      world.frame(0.1);
      std::size_t now = 0;
      for (auto* o : world.objects())
        if (o->name() == "CloudFX") ++now;
      // Only growth is noted; a cloud that leaves just lowers the count for the next comparison.
      if (now > seen) creationTimes.push_back(world.time().time());
      seen = now;
    }
  }
};

struct ChanceCase {
  float draw;
  bool clouds;
};

class CloudChanceTest : public ::testing::TestWithParam<ChanceCase> {};

TEST_P(CloudChanceTest, OnlyADrawAboveTheChanceBringsClouds) {
  CloudSky sky(GetParam().draw);
  // The run far outlasts the longest first wait of about 19 s, so an empty list means no cloud was
  // coming.
  sky.run(120.0f);
  EXPECT_EQ(!sky.creationTimes.empty(), GetParam().clouds) << "draw " << GetParam().draw;
}

std::string chanceName(const ::testing::TestParamInfo<ChanceCase>& info) {
  // Looked up by index, so the order must match the list of draws below. The draws cannot serve as
  // names because a test name may not contain a decimal point.
  static const char* const names[] = {"Zero", "ExactlyTheChance", "JustAbove", "One"};
  return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Draws, CloudChanceTest,
                         ::testing::Values(ChanceCase{0.0f, false}, ChanceCase{0.3f, false},
                                           ChanceCase{0.31f, true}, ChanceCase{1.0f, true}),
                         chanceName);

TEST(CloudTimingTest, FirstCloudComesWithinFiveToNineteenSecondsThenEveryThirtySixToSeventyOne) {
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    CloudSky sky(0.31f);
    sky.world.random().seed(seed);
    // Long enough for three clouds at the slowest pace: 19.3 + 2 × 70.8 is about 161 s.
    sky.run(400.0f);
    ASSERT_GE(sky.creationTimes.size(), 3u) << "seed " << seed;
    EXPECT_GE(sky.creationTimes[0], 5.0f);
    EXPECT_LE(sky.creationTimes[0], 19.3f);
    // The limits 36 and 70.8 are 1.2 times 30 and 59, the same factor that links
    // cloudCreationDelay to the gap below. The 0.25 s of slack covers appearances being seen only
    // at 0.1 s steps.
    for (std::size_t i = 1; i < sky.creationTimes.size(); ++i) {
      const float gap = sky.creationTimes[i] - sky.creationTimes[i - 1];
      EXPECT_GE(gap, 36.0f - 0.25f) << "seed " << seed << " cloud " << i;
      EXPECT_LE(gap, 70.8f + 0.25f) << "seed " << seed << " cloud " << i;
    }
    // The gap is drawn once, so every later cloud keeps the same rhythm.
    EXPECT_NEAR(sky.creator->cloudCreationDelay * 1.2f, sky.creationTimes[2] - sky.creationTimes[1], 0.25f);
  }
}

struct SideCase {
  float draw;
  glm::vec3 start;
};

class CloudSideTest : public ::testing::TestWithParam<SideCase> {};

TEST_P(CloudSideTest, SecondDrawPicksTheSideTheCloudEntersFrom) {
  CloudSky sky(GetParam().draw);
  // Twenty seconds covers the latest first cloud but ends before a second can come, so the lookup
  // by name finds the only one.
  sky.run(20.0f);
  engine::GameObject* cloud = sky.world.find("CloudFX");
  ASSERT_NE(cloud, nullptr);
  auto* mover = cloud->getComponent<game::CloudMover>();
  // Back out the drift since creation to find where it was placed.
  const float since = sky.world.time().time() - sky.creationTimes.front();
  // Sideways drift follows dir, but z grows either way. At speed 10 and dir -1, two seconds move a
  // cloud by -2 in x and +0.7 in z.
  const glm::vec3 drift = glm::vec3(mover->dir * 0.1f, 0.0f, 0.035f) * mover->speed * since;
  const glm::vec3 placed = cloud->transform().position() - drift;
  EXPECT_NEAR(placed.x, GetParam().start.x, 1e-3);
  EXPECT_NEAR(placed.y, GetParam().start.y, 1e-3);
  EXPECT_NEAR(placed.z, GetParam().start.z, 1e-3);
  EXPECT_NEAR(cloud->transform().eulerAngles().y, 180.0f, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Sides, CloudSideTest,
                         ::testing::Values(SideCase{0.31f, {-15.0f, 0.6f, -3.0f}},
                                           SideCase{0.51f, {15.0f, 0.6f, -3.5f}}),
                         [](const auto& info) { return std::string(info.index == 0 ? "Left" : "Right"); });

TEST(CloudMoverTest, CloudFromTheRightDriftsLeftAndGoesPastMinusTwentyFive) {
  engine::World world;
  auto& cloud = world.createObject("CloudFX");
  // Placed before the mover is added, because the direction is already fixed from the position
  // when it is read two lines later, without a frame.
  cloud.transform().setPosition({15.0f, 0.6f, -3.5f});
  auto& mover = cloud.addComponent<game::CloudMover>();
  EXPECT_EQ(mover.dir, -1.0f);
  EXPECT_GE(mover.speed, 2.0f);
  EXPECT_LE(mover.speed, 11.0f);
  mover.speed = 10.0f;  // 1 unit of x per second
  engine::Handle<engine::GameObject> handle(cloud);
  float lastX = 15.0f;
  // At 1 unit per second, 395 frames take the cloud from 15 to about -24.5, just short of the
  // limit. The 20 frames afterwards carry it past -25.
  for (int i = 0; i < 395 && handle; ++i) {
    world.frame(0.1);
    // The frame may have destroyed the cloud, so the handle is tested again before it is used.
    if (!handle) break;
    EXPECT_LT(handle->transform().position().x, lastX);
    lastX = handle->transform().position().x;
  }
  EXPECT_TRUE(handle) << "gone before it reached -25";
  for (int i = 0; i < 20 && handle; ++i) world.frame(0.1);
  EXPECT_FALSE(handle);
  EXPECT_LT(lastX, -24.0f);
}

TEST(CloudMoverTest, CloudFromTheLeftDriftsRight) {
  engine::World world;
  auto& cloud = world.createObject("CloudFX");
  cloud.transform().setPosition({-15.0f, 0.6f, -3.0f});
  auto& mover = cloud.addComponent<game::CloudMover>();
  EXPECT_EQ(mover.dir, 1.0f);
  world.frame(0.1);
  EXPECT_GT(cloud.transform().position().x, -15.0f);
  // The z drift is positive for this direction too.
  EXPECT_GT(cloud.transform().position().z, -3.0f);
}

}  // namespace
