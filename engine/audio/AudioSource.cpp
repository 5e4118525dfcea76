/*
 * Keeps a playing clock for each source, which update() moves on by unscaled time. The window's
 * mixer follows through playSerial(), which changes at every play and stop, and through
 * takeNewOneShots(). Master volume and pause come from one listener state per world, created the
 * first time it is asked for.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

AudioListenerState& AudioListenerState::of(World& world) {
  if (auto* s = world.system<AudioListenerState>()) return *s;
  return world.addSystem<AudioListenerState>();
}

void AudioSource::awake() {
  if (playOnAwake && clip) play();
}

void AudioSource::play() {
  // Without a clip nothing plays, yet the serial below still moves on.
  playing_ = clip != nullptr;
  paused_ = false;
  elapsed_ = 0.0f;
  ++serial_;
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  if (!oneShot) return;
  // Two entries for one shot: this one is aged by update(), the other waits for the mixer to
  // collect it.
  oneShots_.push_back({oneShot, volumeScale, 0.0f});
  newOneShots_.push_back({std::move(oneShot), volumeScale, 0.0f});
}

void AudioSource::stop() {
  playing_ = false;
  elapsed_ = 0.0f;
  oneShots_.clear();
  newOneShots_.clear();
  ++serial_;
}

void AudioSource::onDisable() {
  // A switched-off source falls silent, as a removed one does.
  if (playing_ || !oneShots_.empty()) stop();
}

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip) return false;
  return loop || elapsed_ < clip->length / std::max(pitch, 0.01f);
}

void AudioSource::update() {
  const float dt = world().time().unscaledDeltaTime();
  const bool listenerPaused = AudioListener::pause(world()) && !ignoreListenerPause;
  if (paused_ || listenerPaused) return;
  if (playing_ && clip) {
    elapsed_ += dt;
    // A 3 second clip at pitch 1.5 lasts 2 seconds; the floor of 0.01 keeps a zero or negative
    // pitch out of the division.
    const float length = clip->length / std::max(pitch, 0.01f);
    // A looping clip of zero length takes the other branch and ends, since subtracting zero would
    // never finish the loop.
    if (loop && length > 0.0f) {
      while (elapsed_ >= length) elapsed_ -= length;
    } else if (elapsed_ >= length) {
      playing_ = false;
    }
  }
  for (auto& shot : oneShots_) shot.elapsed += dt;
  std::erase_if(oneShots_, [](const OneShot& s) { return !s.clip || s.elapsed >= s.clip->length; });
}

float AudioSource::effectiveVolume() const {
  if (mute) return 0.0f;
  if (!inWorld()) return volume;
  World& w = world();
  return ignoreListenerVolume ? volume : volume * AudioListener::volume(w);
}

std::vector<AudioSource::OneShot> AudioSource::takeNewOneShots() {
  std::vector<OneShot> out;
  out.swap(newOneShots_);
  return out;
}

}  // namespace engine
