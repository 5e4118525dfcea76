// Objects that remove themselves after a time, and the material reset.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/effects/DeleteParticles.h"
#include "game/effects/DestroyDelayed.h"
#include "game/effects/resetMaterialColor.h"

namespace {

// One row of the table: attach puts the component on the object, and seconds is how long that
// object must last, counted from the first frame. The name becomes the test's suffix, so it must
// be unique and made of letters and digits.
struct LifetimeCase {
  const char* name;
  std::function<void(engine::GameObject&)> attach;
  float seconds;
};

class SelfRemovalTest : public ::testing::TestWithParam<LifetimeCase> {};

TEST_P(SelfRemovalTest, ObjectGoesItsLifetimeAfterItsFirstFrame) {
  engine::World world;
  auto& effect = world.createObject("effect");
  // The child has no timer of its own. It is here to show that removing the parent takes its
  // children along.
  world.createObject("spark", &effect.transform());
  GetParam().attach(effect);
  // A handle turns false once its object is gone, whereas the reference would dangle after the
  // removal.
  engine::Handle<engine::GameObject> handle(effect);
  world.frame(0.05);  // the first frame: the timer starts here
  // Adding 0.5 rounds to the nearest whole frame, so a quotient just under 20 is not cut to 19.
  // For 1.0 s this gives 20, and since the loop starts at 1 it runs 19 frames: 0.95 s on the
  // timer, still short of the lifetime.
  const int frames = static_cast<int>(GetParam().seconds / 0.05f + 0.5f);
  for (int i = 1; i < frames; ++i) world.frame(0.05);
  EXPECT_TRUE(handle) << "gone early";
  // The first of these two frames brings the timer to the full lifetime. The second leaves room
  // for rounding in the summed frame times.
  world.frame(0.05);
  world.frame(0.05);
  EXPECT_FALSE(handle);
  EXPECT_EQ(world.find("spark"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Components, SelfRemovalTest,
    ::testing::Values(LifetimeCase{"DeleteParticlesDefault",
                                   [](engine::GameObject& o) { o.addComponent<game::DeleteParticles>(); }, 1.0f},
                      LifetimeCase{"DeleteParticlesSet",
                                   [](engine::GameObject& o) { o.addComponent<game::DeleteParticles>().lifetime = 2.5f; },
                                   2.5f},
                      LifetimeCase{"DestroyDelayedDefault",
                                   [](engine::GameObject& o) { o.addComponent<game::DestroyDelayed>(); }, 5.0f},
                      LifetimeCase{"DestroyDelayedSet",
                                   [](engine::GameObject& o) { o.addComponent<game::DestroyDelayed>().destroyTime = 0.5f; },
                                   0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResetMaterialColorTest, OwnMaterialBecomesOpaqueWhiteAndTheSharedOneIsLeftAlone) {
  engine::World world;
  auto shared = std::make_shared<engine::Material>();
  shared->setColor({1.0f, 0.0f, 0.0f, 0.3f});
  auto& disc = world.createObject("disc");
  auto& renderer = disc.addComponent<engine::MeshRenderer>();
  renderer.sharedMaterials = {shared};
  // The red, see-through material is already in place when the component first runs, so there is
  // something to reset.
  disc.addComponent<game::resetMaterialColor>();
  world.frame(0.1);
  EXPECT_EQ(renderer.drawnMaterial()->color(), engine::Color(1, 1, 1, 1));
  // Other renderers may use the same material, so the reset has to work on this renderer's own
  // copy.
  EXPECT_EQ(shared->color(), engine::Color(1.0f, 0.0f, 0.0f, 0.3f));
}

}  // namespace
