// The nearest-opponent rule: smallest straight-line distance, ties to the one the tag search lists first;
// the grid must pick exactly what the literal scan picks.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/World.h"
#include "game/field_battle/NearestSearch.h"

namespace {

// Each check puts tagged objects into a new world and asks two searches for the nearest:
// nearestLiteral, which goes to the world itself, and a TagGrid built from the world's tag list.
// The answers are compared as pointers, so a tie settled differently fails even when names and
// distances match. Objects must be placed before the grid is built, and the order of their
// creation decides the expected winner of a tie.
engine::GameObject& tagged(engine::World& world, const char* name, glm::vec3 p, const char* tag = "Enemy") {
  engine::GameObject& o = world.createObject(name);
  o.setTag(tag);
  o.transform().setPosition(p);
  return o;
}

engine::GameObject* gridPick(engine::World& world, glm::vec3 from, const char* tag = "Enemy") {
  game::TagGrid grid;
  grid.build(world.findGameObjectsWithTag(tag));
  return grid.nearest(from);
}

TEST(NearestSearch, TiesGoToTheFirstInTagOrder) {
  struct Case {
    const char* what;
    glm::vec3 from;
    const char* expected;
  };
  engine::World world;
  tagged(world, "east", {5, 0, 0});
  tagged(world, "west", {-5, 0, 0});
  tagged(world, "north", {0, 0, 5});
  tagged(world, "far", {40, 0, 40});
  // From (-5, 0, 5) both west and north are 5 away, and west wins because it was created earlier.
  const Case cases[] = {
      {"three at the same distance", {0, 0, 0}, "east"},
      {"the west pair", {-5, 0, 5}, "west"},
      {"clearly nearest", {38, 0, 39}, "far"},
      {"from far outside the field", {-900, 0, -900}, "west"},
      {"height counts", {0, 9, 5}, "north"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(game::nearestLiteral(world, "Enemy", c.from), nullptr);
    EXPECT_EQ(game::nearestLiteral(world, "Enemy", c.from)->name(), c.expected);
    EXPECT_EQ(gridPick(world, c.from), game::nearestLiteral(world, "Enemy", c.from));
  }
}

TEST(NearestSearch, NoneTaggedFindsNothing) {
  engine::World world;
  tagged(world, "friend", {1, 0, 1}, "Knight");
  EXPECT_EQ(game::nearestLiteral(world, "Enemy", {0, 0, 0}), nullptr);
  EXPECT_EQ(gridPick(world, {0, 0, 0}), nullptr);
}

TEST(NearestSearch, GridAgreesWithTheScanOnCloudsWithDuplicates) {
  // The fixed seed gives the same clouds and queries on each run, so a failing round and query can
  // be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 6; ++round) {
    engine::World world;
    std::uniform_real_distribution<float> spread(-60.0f, 60.0f);
    // Clustered and snapped positions make many exact ties.
    const float snap = round % 2 ? 4.0f : 0.5f;
    for (int i = 0; i < 400; ++i) {
      // With a snap of 4, a draw of 9.3 becomes round(2.325) * 4 = 8.
      glm::vec3 p(std::round(spread(rng) / snap) * snap, 0, std::round(spread(rng) / snap) * snap);
      if (round == 4) p *= 0.02f;  // one tight clump
      tagged(world, "e", p);
    }
    game::TagGrid grid;
    grid.build(world.findGameObjectsWithTag("Enemy"));
    for (int q = 0; q < 500; ++q) {
      // The factor 1.5 takes queries out to about 90, past the cloud's edge at 60.
      const glm::vec3 from(std::round(spread(rng) * 1.5f / snap) * snap, q % 3 == 0 ? 1.0f : 0.0f,
                           std::round(spread(rng) * 1.5f / snap) * snap);
      ASSERT_EQ(grid.nearest(from), game::nearestLiteral(world, "Enemy", from)) << "round " << round << " query " << q;
    }
  }
}

}  // namespace
