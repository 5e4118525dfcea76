/*
 * Runs a real World with an AudioMixer whose output is replaced by a recorder, so the tests can
 * check what a sound device would be told. Tests change an AudioSource, a SoundEffect or the
 * AudioListener, then advance frames of 0.1 s; the mixer turns the new state into calls on the
 * recorder during those frames. Expectations therefore come after a step. Voices stay in the
 * record after they stop, so its size counts starts while sounding() counts what can still be
 * heard.
 */
#include "engine/platform/AudioMixer.h"

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// A sound device that remembers what it was told.
struct FakeOutput final : AudioOutput {
  struct Voice {
    std::string file;
    bool loop = false;
    float volume = 0.0f;
    bool paused = false;
    bool stopped = false;
    bool ended = false;
    float pitch = 1.0f;
  };
  // Ordered by id, and ids only rise from 1, so the tests can name voices by starting order. Calls
  // with an unknown id throw through at().
  std::map<int, Voice> voices;
  int next = 1;

  int play(const std::string& file, bool loop, float volume) override {
    voices[next] = Voice{file, loop, volume};
    return next++;
  }
  int playPitched(const std::string& file, float volume, float pitch) override {
    voices[next] = Voice{file, false, volume};
    voices[next].pitch = pitch;
    return next++;
  }
  void setVolume(int v, float volume) override { voices.at(v).volume = volume; }
  void setPaused(int v, bool paused) override { voices.at(v).paused = paused; }
  void stop(int v) override { voices.at(v).stopped = true; }
  // Nothing here finishes a voice by itself, so when a test sees silence, the mixer must have
  // called stop().
  bool active(int v) const override { return !voices.at(v).stopped && !voices.at(v).ended; }

  int sounding() const {
    int n = 0;
    for (const auto& [id, v] : voices) n += !v.stopped && !v.ended;
    return n;
  }
  // The highest id is the voice started last. At least one voice must exist.
  const Voice& last() const { return voices.rbegin()->second; }
};

std::shared_ptr<const AudioClip> clip(const char* path, float seconds) {
  auto c = std::make_shared<AudioClip>();
  c->path = path;
  c->length = seconds;
  return c;
}

class AudioMixerTest : public testing::Test {
 protected:
  void SetUp() override {
    auto out = std::make_unique<FakeOutput>();
    // The raw pointer is taken before the move, which leaves out empty. It stays usable as long as
    // the world keeps the mixer and its output.
    fake = out.get();
    world.addSystem<AudioMixer>(std::move(out));
    source = &world.createObject("Speaker").addComponent<AudioSource>();
    source->clip = clip("sounds/engine.wav", 1.0f);
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.frame(0.1);
  }
  World world;
  FakeOutput* fake = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioMixerTest, VoiceLastsAsLongAsTheSourcePlays) {
  source->play();
  step();
  ASSERT_EQ(fake->voices.size(), 1u);
  // Searches for the clip path instead of comparing, so the mixer may pass a longer file name.
  EXPECT_NE(fake->last().file.find("sounds/engine.wav"), std::string::npos);
  EXPECT_FALSE(fake->last().loop);
  step(5);
  EXPECT_EQ(fake->voices.size(), 1u) << "a playing source is not started again every frame";
  // Brings the total to 12 frames, 1.2 s, past the clip's 1 s; the check before it was made at 0.6
  // s.
  step(6);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(fake->sounding(), 0) << "the clip's time is up";
}

TEST_F(AudioMixerTest, PlayAgainRestartsAndStopSilences) {
  source->loop = true;
  source->play();
  step();
  source->play();
  step();
  // The second play() must open a new voice and stop the first, or both would sound together.
  ASSERT_EQ(fake->voices.size(), 2u);
  EXPECT_TRUE(fake->voices.at(1).stopped);
  EXPECT_TRUE(fake->voices.at(2).loop);
  step(30);
  EXPECT_EQ(fake->sounding(), 1) << "a looping clip goes on past its length";
  source->stop();
  step();
  EXPECT_EQ(fake->sounding(), 0);
}

TEST_F(AudioMixerTest, VolumeFollowsTheListenerUnlessIgnored) {
  source->volume = 0.5f;
  source->play();
  AudioListener::setVolume(world, 0.5f);
  step();
  // Source volume times listener volume: 0.5 × 0.5. Once the listener is ignored, the same voice
  // goes back to 0.5.
  EXPECT_FLOAT_EQ(fake->last().volume, 0.25f);
  source->ignoreListenerVolume = true;
  step();
  EXPECT_FLOAT_EQ(fake->last().volume, 0.5f);
  source->mute = true;
  step();
  EXPECT_FLOAT_EQ(fake->last().volume, 0.0f);
}

TEST_F(AudioMixerTest, ListenerPausePausesAllButSourcesThatIgnoreIt) {
  auto& music = world.createObject("Music").addComponent<AudioSource>();
  music.clip = clip("sounds/music.ogg", 10.0f);
  music.ignoreListenerPause = true;
  music.play();
  source->play();
  step();
  AudioListener::setPause(world, true);
  step();
  // Only the engine voice should be paused, so each flag is compared with whether the file is that
  // one.
  for (const auto& [id, v] : fake->voices) EXPECT_EQ(v.paused, v.file.find("engine.wav") != std::string::npos) << v.file;
  AudioListener::setPause(world, false);
  step();
  for (const auto& [id, v] : fake->voices) EXPECT_FALSE(v.paused) << v.file;
}

TEST_F(AudioMixerTest, OneShotsPlayOverTheClipAndEndWithStop) {
  source->play();
  source->playOneShot(clip("sounds/shot.wav", 5.0f), 0.5f);
  source->playOneShot(clip("sounds/shot.wav", 5.0f));
  step();
  ASSERT_EQ(fake->voices.size(), 3u);
  EXPECT_EQ(fake->sounding(), 3);
  // The clip itself takes voice 1, so voice 2 is the one-shot with scale 0.5.
  EXPECT_FLOAT_EQ(fake->voices.at(2).volume, 0.5f);
  step();
  EXPECT_EQ(fake->voices.size(), 3u) << "a one-shot plays once";
  // The one-shots still have almost 5 s to run, so the silence can only come from stop().
  source->stop();
  step();
  EXPECT_EQ(fake->sounding(), 0);
}

TEST_F(AudioMixerTest, RemovedOrSwitchedOffSourcesFallSilent) {
  auto& other = world.createObject("Other").addComponent<AudioSource>();
  other.clip = clip("sounds/other.wav", 10.0f);
  other.play();
  // Ten-second clips make sure that neither source falls silent because its time is up.
  source->clip = clip("sounds/long.wav", 10.0f);
  source->play();
  step();
  ASSERT_EQ(fake->sounding(), 2);
  world.destroy(other.gameObject());
  source->gameObject().setActive(false);
  step();
  EXPECT_EQ(fake->sounding(), 0);
}

TEST_F(AudioMixerTest, SoundEffectsStartAtTheirPitchAndFollowTheMasterVolume) {
  SoundEffect hit;
  hit.clips = {clip("sounds/hit.wav", 1.0f)};
  hit.volume = 0.8f;
  hit.pitchJitter = 0.2f;
  AudioListener::setVolume(world, 0.5f);
  ASSERT_TRUE(hit.play(world));
  step();
  ASSERT_EQ(fake->voices.size(), 1u);
  // Keeps the id so that the later checks follow this same voice, not a newly started one.
  const int voice = fake->voices.rbegin()->first;
  EXPECT_NE(fake->last().file.find("sounds/hit.wav"), std::string::npos);
  EXPECT_FLOAT_EQ(fake->last().volume, 0.4f);
  // The pitch varies within 1 ± 0.2, so only the range can be checked.
  EXPECT_GE(fake->last().pitch, 0.8f);
  EXPECT_LE(fake->last().pitch, 1.2f);
  AudioListener::setVolume(world, 0.25f);  // turned down while it sounds
  step();
  // The effect's own 0.8 is multiplied by the new listener volume: 0.8 × 0.25 = 0.2, down from
  // 0.4.
  EXPECT_FLOAT_EQ(fake->voices.at(voice).volume, 0.2f);
  AudioListener::setPause(world, true);
  step();
  EXPECT_TRUE(fake->voices.at(voice).paused);
}

}  // namespace
}  // namespace engine
