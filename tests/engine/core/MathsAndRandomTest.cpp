// Random ranges, the maths helpers and the transform conventions.
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace {

TEST(RandomTest, WholeNumberRangesIncludeBothEnds) {
  engine::Random rng(7);
  // Comparing the whole set proves that each value from 1 to 4 turns up. The fixed seed makes the
  // draws the same on each run.
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = rng.range(1, 4);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 4);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

TEST(RandomTest, ExclusiveRangeNeverDrawsItsUpperEnd) {
  engine::Random rng(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(rng.rangeExclusive(0, 3));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  // An empty range gives back its lower bound.
  EXPECT_EQ(rng.rangeExclusive(5, 5), 5);
}

TEST(RandomTest, ValueStaysInTheClosedUnitRangeAndRepeatsWithItsSeed) {
  // Both generators share a seed and are drawn in step, one value each per turn, so they must
  // match exactly.
  engine::Random a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    const float v = a.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    ASSERT_EQ(v, b.value());
  }
}

struct PingPongCase {
  float t, length, expected;
};

TEST(MathsTest, PingPongRisesAndFalls) {
  // The wave repeats every twice the length, here 0.8. At 0.6 it is falling, 0.8 - 0.6 = 0.2; 1.0
  // is 0.2 into the next period.
  for (const auto& c : {PingPongCase{0.0f, 0.4f, 0.0f}, PingPongCase{0.2f, 0.4f, 0.2f}, PingPongCase{0.4f, 0.4f, 0.4f},
                        PingPongCase{0.6f, 0.4f, 0.2f}, PingPongCase{0.8f, 0.4f, 0.0f}, PingPongCase{1.0f, 0.4f, 0.2f}})
    EXPECT_NEAR(engine::maths::pingPong(c.t, c.length), c.expected, 1e-5) << "t=" << c.t;
}

TEST(MathsTest, InterpolationClampsAndConversionsRoundTowardZero) {
  EXPECT_FLOAT_EQ(engine::maths::lerp(2.0f, 4.0f, 1.5f), 4.0f);
  EXPECT_FLOAT_EQ(engine::maths::lerp(2.0f, 4.0f, -1.0f), 2.0f);
  // At 0.5 the smoothing weight is 0.5 * 0.5 * (3 - 2 * 0.5) = 0.5, so the result is the midpoint
  // of 330 and 180, which also covers a falling range.
  EXPECT_FLOAT_EQ(engine::maths::smoothStep(330.0f, 180.0f, 0.5f), 255.0f);
  EXPECT_FLOAT_EQ(engine::maths::smoothStep(0.0f, 1.0f, 2.0f), 1.0f);
  EXPECT_EQ(engine::maths::toIntTowardZero(2.9f), 2);
  // Rounding down would give -3 here.
  EXPECT_EQ(engine::maths::toIntTowardZero(-2.9f), -2);
  // Too large for an int, so the result is held at the maximum; a plain cast would be undefined.
  EXPECT_EQ(engine::maths::toIntTowardZero(1e20f), std::numeric_limits<int>::max());
}

// Angles in degrees, with pitch in x and yaw in y, and the direction that +Z turns into.
struct EulerCase {
  glm::vec3 euler;
  glm::vec3 forward;
};

TEST(TransformTest, EulerAnglesFollowTheLeftHandedConvention) {
  // Yaw turns clockwise from above: 0 faces +Z, 90 faces +X; pitch 90 looks straight down.
  for (const auto& c : {EulerCase{{0, 0, 0}, {0, 0, 1}}, EulerCase{{0, 90, 0}, {1, 0, 0}},
                        EulerCase{{0, 180, 0}, {0, 0, -1}}, EulerCase{{90, 0, 0}, {0, -1, 0}}}) {
    const glm::vec3 f = engine::quatFromEuler(c.euler) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::length(f - c.forward), 0.0f, 1e-5) << c.euler.x << "," << c.euler.y;
  }
  // Different angle triples can describe one rotation, notably at pitch 90, so the rotations are
  // compared and not the angles. A quaternion and its negative are the same rotation, hence the
  // absolute dot product.
  for (const glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(90, 0, 0), glm::vec3(45, 200, 350)}) {
    const glm::vec3 back = engine::eulerFromQuat(engine::quatFromEuler(e));
    const glm::quat a = engine::quatFromEuler(e), b = engine::quatFromEuler(back);
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5);
  }
}

TEST(TransformTest, ChildFollowsParentAndKeepsWorldPlaceWhenReparented) {
  engine::World world;
  auto& parent = world.createObject("parent");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  auto& child = world.createObject("child");
  child.transform().setPosition({0, 0, 5});
  // Re-parenting keeps the world position, so the child stays at (0, 0, 5) although its parent
  // sits at (10, 0, 0) and is turned by 90.
  child.transform().setParent(&parent.transform());
  EXPECT_NEAR(glm::length(child.transform().position() - glm::vec3(0, 0, 5)), 0.0f, 1e-4);
  parent.transform().translate({0, 0, 1}, engine::Space::Self);  // forward is +X now
  EXPECT_NEAR(glm::length(parent.transform().position() - glm::vec3(11, 0, 0)), 0.0f, 1e-4);
  EXPECT_NEAR(glm::length(child.transform().position() - glm::vec3(1, 0, 5)), 0.0f, 1e-4);
  // The target lies straight along +Z from the child, so its world forward must be +Z despite the
  // parent's yaw.
  child.transform().lookAt(glm::vec3(1, 0, 10));
  EXPECT_NEAR(glm::length(child.transform().forward() - glm::vec3(0, 0, 1)), 0.0f, 1e-4);
}

}  // namespace
