// Every effects component can be named in level data with its fields.
#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/effects/AnimatedSoldierVIEW.h"
#include "game/effects/CameraBehaviors.h"
#include "game/effects/DESTROY.h"
#include "game/effects/FXCreator.h"
#include "game/effects/HideLoadingImage.h"
#include "game/effects/LabelAttribute.h"
#include "game/effects/followTarget.h"

namespace {

// Loads scene files from a fixture folder and checks what the loader made of them. One scene must
// yield components with their plain fields, object references and animation clips filled in,
// examined after one frame so that start-up effects show as well. The other scene holds a bad clip
// name and must be refused with a useful message. The component types have to be registered before
// a scene is loaded.
engine::WorldConfig fixtures() {
  engine::WorldConfig config;
  config.assetsDir = GARRISON_TEST_FIXTURES "/../effects/fixtures";
  return config;
}

struct EffectsScene : ::testing::Test {
  static void SetUpTestSuite() {
    auto& registry = engine::TypeRegistry::global();
    // The registry is shared by the whole process, so the animation types are added only if no
    // earlier suite has done it.
    if (!registry.find("Animation")) engine::registerAnimTypes(registry);
  }
  engine::World world{fixtures()};
};

TEST_F(EffectsScene, EveryComponentLoadsWithItsFields) {
  world.scenes().loadFileNow("scenes/effects.json", "effects");
  // One frame lets the components act, which the checks on stopped time and the playing clip rely
  // on.
  world.frame(0.1);

  auto* creator = world.find("FX")->getComponent<game::FXCreator>();
  ASSERT_NE(creator, nullptr);
  EXPECT_FLOAT_EQ(creator->cloudFxCreationChance, 0.5f);
  ASSERT_EQ(creator->cloudFX.size(), 1u);
  // The entry in the level data must have become a loaded template, not just a slot in the list.
  EXPECT_NE(creator->cloudFX.front(), nullptr);

  auto* camera = world.find("Main Camera")->getComponent<game::CameraBehaviors>();
  EXPECT_TRUE(camera->InvertX);
  EXPECT_FLOAT_EQ(camera->BoundLeft, 8.0f);
  EXPECT_FLOAT_EQ(camera->breakSpeed, 0.2f);

  auto* sequence = world.find("Tutorial")->getComponent<game::DESTROY>();
  // The reference is asserted before its name is read, since an unresolved one would have no
  // object behind it.
  ASSERT_TRUE(sequence->image6);
  EXPECT_EQ(sequence->image6->name(), "p6");
  EXPECT_EQ(world.time().timeScale(), 0.0f);

  EXPECT_EQ(world.find("marker")->getComponent<game::followTarget>()->targetToFollow->name(), "cloud");
  EXPECT_EQ(world.find("label")->getComponent<game::LabelAttribute>()->Name(), "Cloud speed");
  EXPECT_EQ(world.find("Loading")->getComponent<game::HideLoadingImage>()->hideColor, engine::Color::black());
  // A null result is the sign of hiding here: the lookup by name must not return the object.
  EXPECT_EQ(world.find("oppoOnly"), nullptr) << "shown off the OPPO channel";

  auto* viewer = world.find("soldier")->getComponent<game::AnimatedSoldierVIEW>();
  EXPECT_EQ(viewer->anim.seat_Fshot, "SeatF");
  ASSERT_TRUE(viewer->aniBody);
  EXPECT_TRUE(viewer->aniBody->isPlaying("Idle"));
  EXPECT_EQ(viewer->aniBody->state("Death")->wrapMode(), engine::WrapMode::Once);
}

TEST_F(EffectsScene, UnknownClipOfTheSoldierRecordIsNamedWithTheFieldAndTheKnownOnes) {
  // Caught by hand because the message itself is examined. Loading without an error reaches FAIL,
  // and an exception of another type fails the test too.
  try {
    world.scenes().loadFileNow("scenes/badclips.json", "bad");
    FAIL() << "loaded a record with an unknown clip";
  } catch (const engine::LevelDataError& e) {
    const std::string message = e.what();
    // The message must lead an author to the mistake: the object, the field, the rejected clip in
    // quotes, and one of the names that would have been accepted.
    EXPECT_NE(message.find("soldier"), std::string::npos) << message;
    EXPECT_NE(message.find("anim"), std::string::npos) << message;
    EXPECT_NE(message.find("\"jump\""), std::string::npos) << message;
    EXPECT_NE(message.find("stand_Lshot"), std::string::npos) << message;
  }
}

}  // namespace
