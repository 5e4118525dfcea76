// Battlefield ambience and floating texts: the backup-wave marker, the siren, convoy sounds, debris, and
// the retreat text that grows, drifts, fades and goes.
#include "CampaignWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Maths.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "game/campaign/battlefield/sirenPlaneManager.h"
#include "game/campaign/battlefield/stone.h"
#include "game/campaign/battlefield/troopAudioManager.h"
#include "game/campaign/battlefield/waveCircleManager.h"
#include "game/campaign/results/globalTextMeshManager.h"

namespace campaign_test {
namespace {

using game::baseManager;

class AmbienceTest : public CampaignWorld {
 protected:
  // Puts a campaign template into the test world by the stem of its file: "debris" loads
  // templates/campaign/debris.json. The default rotation is the identity, as glm's quaternion
  // takes w first.
  engine::GameObject& copy(const std::string& templateName, glm::vec3 at = glm::vec3(0.0f),
                           glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    return world.instantiate(*world.assets().load<engine::Template>("templates/campaign/" + templateName + ".json"), at,
                             rotation);
  }
};

TEST_F(AmbienceTest, MarkerStaysAtLeastThreeSecondsAndThenUntilItsConvoyIsGone) {
  engine::GameObject& convoy = world.createObject("Wave");
  engine::GameObject& early = copy("waveCircle");
  early.getComponent<game::waveCircleManager>()->target = &convoy;
  engine::Handle<engine::GameObject> earlyMarker(&early);
  // The convoy goes before the first frame, so only the minimum time can keep this marker alive:
  // it is there at 2.9 s and gone at 3.1 s.
  world.destroy(convoy);
  seconds(2.9);
  EXPECT_TRUE(earlyMarker);
  seconds(0.2);
  EXPECT_FALSE(earlyMarker);

  engine::GameObject& wave = world.createObject("Wave");
  engine::GameObject& late = copy("waveCircle");
  late.getComponent<game::waveCircleManager>()->target = &wave;
  engine::Handle<engine::GameObject> lateMarker(&late);
  // Five seconds is well past the minimum, so here the living convoy alone holds the marker, and
  // it must go within two frames of the convoy's removal.
  seconds(5.0);
  EXPECT_TRUE(lateMarker);
  world.destroy(wave);
  frames(2);
  EXPECT_FALSE(lateMarker);
}

TEST_F(AmbienceTest, SirenBlinksAndIsGoneSevenAndAHalfSecondsAfterItsFirstFrame) {
  engine::GameObject& siren = copy("sirenPlane", {0, 1, 0});
  engine::Handle<engine::GameObject> alive(&siren);
  frames(1);
  const auto* source = siren.getComponent<engine::AudioSource>();
  ASSERT_EQ(source->oneShots().size(), 1u);
  EXPECT_EQ(source->oneShots()[0].clip->path, "sounds/campaign/siren.wav");
  float highest = 0.0f;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    const float a = siren.getComponent<engine::Renderer>()->material().color().a;
    // The alpha climbs from 0 to 0.4 and falls back. Each way takes 0.4 × 1.3 = 0.52 s, so a full
    // blink lasts 1.04 s.
    EXPECT_NEAR(a, engine::maths::pingPong(world.time().time() / 1.3f, 0.4f), 1e-5f);
    highest = std::max(highest, a);
  }
  // The samples fall on frames and may miss the exact peak, so the lower bound leaves a little
  // room.
  EXPECT_GT(highest, 0.38f);
  EXPECT_LE(highest, 0.4f);
  // With frames of a sixtieth of a second the loop took 2 s, so this ends 7.4 s after the first
  // frame and the next step reaches 7.5 s.
  seconds(5.4);
  EXPECT_TRUE(alive);
  seconds(0.1);
  EXPECT_FALSE(alive);
}

TEST_F(AmbienceTest, EnemyAndOutlanderConvoysAlwaysRunTheirEnginesAtHalfVolume) {
  BaseSetup setup;
  baseManager& from = addBase(setup);
  setup.node = 2;
  setup.position = {0, 0, 9};
  baseManager& to = addBase(setup);
  int shouts = 0;
  for (int i = 0; i < 40; ++i) {
    // Of each four convoys one is the player's, one the enemy's and two are outlanders. Kind
    // alternates with i, so player convoys are all ground, enemy ones all aerial, and outlanders
    // come in both.
    const TroopSide side = i % 4 == 0 ? TroopSide::player : i % 4 == 1 ? TroopSide::enemy : TroopSide::outlander;
    const TroopKind kind = i % 2 == 0 ? TroopKind::ground : TroopKind::aerial;
    game::troopMover& convoy = addConvoy(side, kind, 3, from, to);
    frames(1);
    const auto* source = convoy.gameObject().getComponent<engine::AudioSource>();
    ASSERT_TRUE(source->clip);
    const bool shout = source->clip->path.find("taunt") != std::string::npos;
    if (side != TroopSide::player) {
      EXPECT_FALSE(shout);
      EXPECT_FLOAT_EQ(source->volume, 0.5f);
    } else {
      EXPECT_FLOAT_EQ(source->volume, 1.0f);
    }
    // A convoy either loops the engine sound of its kind or plays one taunt without looping, and
    // that taunt must be the clip the manager holds as current.
    if (!shout) {
      EXPECT_TRUE(source->loop);
      EXPECT_EQ(source->clip->path, kind == TroopKind::aerial ? "sounds/campaign/plane_engine.wav"
                                                              : "sounds/campaign/tank_engine.wav");
    } else {
      ++shouts;
      EXPECT_FALSE(source->loop);
      EXPECT_EQ(source->clip, convoy.gameObject().getComponent<game::troopAudioManager>()->currentSfx);
    }
    EXPECT_TRUE(source->isPlaying());
    world.destroy(convoy.gameObject());
  }
  // Ten of the forty convoys are the player's, and only those may shout. The test sets no lower
  // bound, so a run without a shout passes as well.
  EXPECT_LE(shouts, 10);
}

TEST_F(AmbienceTest, DebrisIsRemovedAfterEightTenthsOfASecond) {
  engine::GameObject& debris = copy("debris");
  engine::Handle<engine::GameObject> alive(&debris);
  frames(1);
  // With the first frame this is a little over 0.75 s, short of the limit of 0.8 s; the next 0.1 s
  // passes it.
  seconds(0.75);
  EXPECT_TRUE(alive);
  seconds(0.1);
  EXPECT_FALSE(alive);
}

TEST_F(AmbienceTest, RetreatTextGrowsDriftsFadesAndGoes) {
  engine::GameObject& text = copy("retreatText", {2, 0, 1}, engine::quatFromEuler({90, 0, 0}));
  text.getComponent<game::globalTextMeshManager>()->textOutput = "4 Killed in Retreat!";
  engine::Handle<engine::GameObject> alive(&text);
  auto* mesh = text.getComponent<engine::TextMesh>();
  auto* renderer = text.getComponent<engine::Renderer>();
  frames(1);
  EXPECT_EQ(mesh->text, "4 Killed in Retreat!");
  // After one frame the text has grown by one frame's share of 1.4/24 a second.
  EXPECT_NEAR(mesh->characterSize, 0.035f + kFrame * 1.4 / 24, 1e-5f);
  // At that rate the full growth of 1/24 takes 1/1.4, about 0.71 s, so by now the size should rest
  // near 0.077.
  seconds(0.9);
  EXPECT_NEAR(mesh->characterSize, 0.035f + 1.0f / 24, 0.002f);
  EXPECT_FLOAT_EQ(renderer->material().color().a, 1.0f);
  const glm::vec3 p = text.transform().position();
  EXPECT_FLOAT_EQ(p.x, 2.0f);
  EXPECT_FLOAT_EQ(p.y, 0.5f);
  // The drift runs along z only, one unit in 1.5 s from the starting z of 1: after about 0.92 s, z
  // is near 1.61.
  EXPECT_NEAR(p.z, 1.0f + world.time().time() / 1.5f, 0.02f);
  seconds(1.0);  // the fade started one second after the text appeared
  // Half the alpha is lost per second from the one-second mark, so at about 1.92 s some 0.54 is
  // left.
  EXPECT_NEAR(renderer->material().color().a, 1.0f - 0.5f * (world.time().time() - 1.0f), 0.02f);
  seconds(1.2);
  // At about 3.1 s the drift has stopped two units from its start, and the fade, which needs two
  // seconds, has ended. The alpha may fall below zero, hence the loose comparison.
  EXPECT_NEAR(text.transform().position().z, 3.0f, 0.02f);
  EXPECT_LE(renderer->material().color().a, 0.0f);
  // The invisible text still exists at about 3.9 s and is gone at 4.1 s, so its life is about four
  // seconds.
  seconds(0.8);
  EXPECT_TRUE(alive);
  seconds(0.2);
  EXPECT_FALSE(alive);
}

TEST_F(AmbienceTest, RetreatTextWithoutAMessageShowsTheDefaultAndFreezesWhileTimeStands) {
  engine::GameObject& text = copy("retreatText", {0, 0, 0}, engine::quatFromEuler({90, 0, 0}));
  engine::Handle<engine::GameObject> alive(&text);
  frames(1);
  EXPECT_EQ(text.getComponent<engine::TextMesh>()->text, " ... Killed in retreat");
  seconds(1.0);
  world.time().setTimeScale(0.0f);
  const float size = text.getComponent<engine::TextMesh>()->characterSize;
  const float z = text.transform().position().z;
  // These frames add no game time, so growth, drift and the four-second life all stand still.
  seconds(10.0);
  EXPECT_TRUE(alive);
  EXPECT_EQ(text.getComponent<engine::TextMesh>()->characterSize, size);
  EXPECT_EQ(text.transform().position().z, z);
  world.time().setTimeScale(1.0f);
  // About one second was used before the pause, so 3.1 more reach the end of the life; the ten
  // paused seconds do not count.
  seconds(3.1);
  EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace campaign_test
