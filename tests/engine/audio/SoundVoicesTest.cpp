// Sound effects of many soldiers: a limit of voices per sound and a shortest time between two starts, no
// voice and no random draw when nothing would be heard, takes and pitches from the cosmetic generator only.
#include <set>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundEffect.h"
#include "engine/audio/SoundVoices.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Plays sound effects in a bare World and watches how many voices start, which takes they use and
// which random generator they draw from. Clips are built in memory with only a path and a length,
// so no sound file is read. Time passes only through world.frame, which lets voices end and the
// shortest interval run out. The last test reads an effect from JSON and checks the error texts.
std::shared_ptr<const AudioClip> clip(const std::string& path, float seconds) {
  auto c = std::make_shared<AudioClip>();
  c->path = path;
  c->length = seconds;
  return c;
}

// Three takes of 0.5 s, at most three voices, 0.05 s between starts, and a pitch between 0.9 and
// 1.1. The bounds in the crowd test follow from these numbers.
SoundEffect clash() {
  SoundEffect e;
  e.clips = {clip("sounds/clash_1.wav", 0.5f), clip("sounds/clash_2.wav", 0.5f), clip("sounds/clash_3.wav", 0.5f)};
  e.pitchJitter = 0.1f;
  e.maxVoices = 3;
  e.minInterval = 0.05f;
  return e;
}

TEST(SoundVoicesTest, ACrowdFightingStartsNoMoreVoicesThanTheLimits) {
  World world;
  const SoundEffect e = clash();
  SoundVoices& voices = SoundVoices::of(world);
  int started = 0, most = 0;
  std::set<std::string> takes;
  for (int frame = 0; frame < 120; ++frame) {  // two seconds of 500 soldiers hitting every frame
    world.frame(1.0 / 60.0);
    // play tells whether a voice started, so the sum counts starts, not attempts.
    for (int soldier = 0; soldier < 500; ++soldier) started += e.play(world);
    // Measured after all 500 attempts, when the frame's count is at its highest.
    most = std::max(most, voices.sounding(e.key()));
    for (const auto& v : voices.takeStarted()) {
      takes.insert(v.clip->path);
      EXPECT_TRUE(v.pitch >= 0.9f && v.pitch <= 1.1f) << v.pitch;
    }
  }
  EXPECT_EQ(most, 3);
  // One start per 0.05 s at most, and never a fourth voice while three sound (each lasts 0.5 s).
  EXPECT_LE(started, 2 * 3 / 0.5 + 1);
  // The upper bound is 2 * 3 / 0.5 + 1 = 13. This lower one makes sure the limits do not choke the
  // sound altogether.
  EXPECT_GE(started, 10);
  EXPECT_EQ(takes.size(), 3u) << "every take is heard";

  // Another sound has limits of its own.
  SoundEffect step;
  step.clips = {clip("sounds/step.wav", 0.2f)};
  EXPECT_TRUE(step.play(world));
}

TEST(SoundVoicesTest, SilentPlaysStartNothingAndDrawNothing) {
  World world;
  // A copy taken before the plays. If both generators give the same next value at the end, nothing
  // was drawn in between.
  Random untouched(world.cosmeticRandom());
  SoundEffect e = clash();
  AudioListener::setVolume(world, 0.0f);
  EXPECT_FALSE(e.play(world));
  // Full listener volume again, so the next refusal can only come from the effect's own volume.
  AudioListener::setVolume(world, 1.0f);
  e.volume = 0.0f;
  EXPECT_FALSE(e.play(world));
  EXPECT_FALSE(SoundEffect{}.play(world)) << "no takes";
  EXPECT_EQ(SoundVoices::of(world).soundingTotal(), 0);
  EXPECT_EQ(world.cosmeticRandom().value(), untouched.value());
}

TEST(SoundVoicesTest, PlaysDrawFromTheCosmeticGeneratorNeverTheRulesOne) {
  World world;
  // Copied up front for the same comparison, this time on the generator that the rules use.
  Random rules(world.random());
  const SoundEffect e = clash();
  float timer = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    world.frame(1.0 / 30.0);
    e.play(world);
    e.repeat(world, timer, 1.0f / 30.0f);
  }
  // Proves that sounds really played; otherwise an untouched rules generator would mean nothing.
  EXPECT_GT(SoundVoices::of(world).soundingTotal(), 0);
  EXPECT_EQ(world.random().value(), rules.value());
}

TEST(SoundVoicesTest, LevelDataOfASoundNamesTheBadKey) {
  // The context supplies the file, object and field that open each error text; a bad key is
  // appended to the field, as in "attackSound.volume".
  BindContext ctx;
  ctx.file = "templates/field/Swordsman.json";
  ctx.objectPath = "Swordsman";
  ctx.field = "attackSound";
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"volume": 1.5})", "field \"attackSound.volume\": volume must be from 0 to 1"},
      {R"({"maxVoices": 0})", "field \"attackSound.maxVoices\": maxVoices must be from 1 to 32"},
      {R"({"pitchJitter": -0.1})", "pitchJitter must be from 0 to 0.5"},
      {R"({"minInterval": "soon"})", "field \"attackSound.minInterval\": expected a number"},
      {R"({"clip": "sounds/a.wav"})", "field \"attackSound.clip\": unknown sound key"},
      {R"(["sounds/a.wav"])", "field \"attackSound\": expected an object of sound keys"},
  };
  for (const auto& c : cases) {
    SoundEffect e;
    try {
      FieldCodec<SoundEffect>::read(e, nlohmann::json::parse(c.json), ctx);
      // Records the failure and goes on, so one accepted value does not hide the remaining cases.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const LevelDataError& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr(c.message)) << c.json;
      EXPECT_THAT(error.what(), testing::HasSubstr("templates/field/Swordsman.json: object \"Swordsman\"")) << c.json;
    }
  }
}

}  // namespace
}  // namespace engine
