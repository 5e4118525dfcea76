// The grid search against the literal scan in whole battles: 2,000 soldiers of the game's own kinds,
// seeded placements, many frames; every soldier must pick the same target in every frame.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "game/field_battle/Castle.h"
#include "game/field_battle/Character.h"
#include "game/field_battle/NearestSearch.h"

namespace {

// After every soldier's update: the pick each made against the literal rule, at the same positions.
class PickChecker final : public engine::Behaviour {
 public:
  // Comparisons made over all frames. The test puts a lower bound on this, so zero mismatches
  // cannot come from having compared nothing.
  long long checked = 0;
  long long mismatches = 0;
  void lateUpdate() override {
    for (const char* side : {"Knight", "Enemy"})
      for (engine::GameObject* o : world().findGameObjectsWithTag(side)) {
        auto* c = o->getComponent<game::Character>();
        if (!c) continue;
        // The literal scan gets the soldier's own attackTag and its present position, so a
        // difference can only come from the way the two searches choose.
        engine::GameObject* literal = game::nearestLiteral(world(), c->attackTag, o->transform().position());
        ++checked;
        // Objects are compared, not distances: when two enemies are equally far away, the grid
        // must settle the tie on the same one as the scan.
        if (literal != c->currentTarget.get()) ++mismatches;
      }
  }
};

TEST(SearchComparison, GridPicksWhatTheLiteralRulePicksInSeededBattles) {
  for (std::uint32_t seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    engine::World world;
    engine::GameObject& ground = world.createObject("Field");
    ground.setTag("Battle ground");
    ground.transform().setPosition({0, -0.5f, 0});
    // The field reaches 70 units to each side in x and 55 in z, enough to hold the soldiers (60
    // and 40 at most) and the castles at z -50 and 50.
    ground.addComponent<engine::BoxCollider>().size = {140, 1, 110};
    ground.addComponent<engine::NavMeshSource>();
    ground.addComponent<engine::NavMeshSurface>().cellSize = 0.5f;
    for (float x : {-20.0f, 20.0f}) {
      for (auto [tag, z] : {std::pair{"Player Castle", -50.0f}, std::pair{"Enemy Castle", 50.0f}}) {
        engine::GameObject& c = world.createObject(tag);
        c.setTag(tag);
        c.transform().setPosition({x, 0, z});
        auto& castle = c.addComponent<game::Castle>();
        castle.lives = 1e6f;
        castle.size = 4;
      }
    }
    const char* kinds[2][3] = {{"Swordsman", "Paladin", "Bowman"}, {"Raider", "Brute", "Skirmisher"}};
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> x(-60.0f, 60.0f), z(5.0f, 40.0f);
    for (int i = 0; i < 2000; ++i) {
      const int side = i % 2;
      // Sides alternate with i and the kind moves on every second soldier, so i from 0 to 5 gives
      // Swordsman, Raider, Paladin, Brute, Bowman, Skirmisher, and each side gets 1,000 soldiers.
      auto tmpl = world.assets().load<engine::Template>(std::string("templates/field/") + kinds[side][(i / 2) % 3] + ".json");
      // Snapped to a coarse lattice so that equal distances (ties) happen too.
      const glm::vec3 at(std::round(x(rng)), 0.0f, (side ? 1.0f : -1.0f) * std::round(z(rng)));
      world.instantiate(*tmpl, at, glm::quat(1, 0, 0, 0));
    }
    auto& checker = world.createObject("Checker").addComponent<PickChecker>();
    int deaths = 0;
    for (int frame = 0; frame < 70; ++frame) {
      const auto before = world.findGameObjectsWithTag("Enemy").size() + world.findGameObjectsWithTag("Knight").size();
      world.frame(1.0 / 15.0);
      // The drop in tagged soldiers over one frame is counted as that frame's deaths.
      deaths += static_cast<int>(before - world.findGameObjectsWithTag("Enemy").size() -
                                 world.findGameObjectsWithTag("Knight").size());
    }
    EXPECT_EQ(checker.mismatches, 0) << "of " << checker.checked;
    // 2,000 soldiers over 70 frames would give 140,000 comparisons; the lower bound leaves room
    // for those who die on the way.
    EXPECT_GT(checker.checked, 120000);
    EXPECT_GT(deaths, 0) << "the armies met";
  }
}

}  // namespace
