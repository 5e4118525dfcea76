// The state hash: the same 64 bits for the same values on every machine, and the sources of a world
// folded in their owners' creation order, whatever the order they were registered in.
#include <gtest/gtest.h>

#include "engine/core/StateHash.h"
#include "engine/core/World.h"

namespace {

struct Holder : engine::Behaviour {};

TEST(StateHasherTest, ValuesFoldToTheSameBitsEverywhere) {
  engine::StateHasher hash;
  hash.add(42);
  hash.add(true);
  hash.add(std::string_view("WIN"));
  hash.addRounded(1.5);
  hash.addRounded(-2.0);
  // Worked out once outside the game: a change here breaks saved replays and mixed-version matches.
  EXPECT_EQ(hash.value(), 0x838e180ff4185fa7ull);
}

TEST(StateHasherTest, SourcesFoldInCreationOrderAndCountTheFrameAndStepCounters) {
  engine::World world;
  engine::GameObject& first = world.createObject("First");
  engine::GameObject& second = world.createObject("Second");
  auto& a = first.addComponent<Holder>();
  auto& b = second.addComponent<Holder>();
  world.addStateHashSource(b, [](engine::StateHasher& h) { h.add(2); });
  world.addStateHashSource(a, [](engine::StateHasher& h) { h.add(1); });
  engine::StateHasher expected;
  expected.add(1);
  expected.add(2);
  EXPECT_EQ(world.stateHash(), expected.value());

  world.frame(0.05);
  EXPECT_EQ(world.framesRun(), 1u);
  EXPECT_GE(world.fixedStepsRun(), 2u) << "0.05 s is more than two physics steps of 0.02 s";
}

}  // namespace
