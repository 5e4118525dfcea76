/*
 * Decides which plays are heard and keeps count of them by key. An accepted play is recorded
 * twice: in voices_, where beginFrame() counts down its remaining time to enforce the voice limit,
 * and in started_, where it waits for the mixer to take it. The refusals in play() come before any
 * random draw or change of state, so a dropped play leaves no trace.
 */
#include "engine/audio/SoundVoices.h"

#include <algorithm>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {

SoundVoices& SoundVoices::of(World& world) {
  if (auto* s = world.system<SoundVoices>()) return *s;
  return world.addSystem<SoundVoices>();
}

bool SoundVoices::play(World& world, const SoundEffect& effect, float volumeScale) {
  if (effect.clips.empty()) return false;
  const float volume = effect.volume * volumeScale;
  // Nothing to hear: no voice, and no draw from the generator either.
  if (!(volume * AudioListener::volume(world) > 0.0f)) return false;
  const std::string& key = effect.key();
  const double now = world.time().realtimeSinceStartup();
  const auto last = lastStart_.find(key);
  // With minInterval 0.05, a start at 10.00 refuses one at 10.03 and lets one at 10.06 through.
  // The refused one does not push the time on.
  if (last != lastStart_.end() && now - last->second < effect.minInterval) return false;
  if (sounding(key) >= effect.maxVoices) return false;

  Random& random = world.cosmeticRandom();
  // A single take needs no draw, and neither does a pitch without jitter, so such plays leave the
  // generator where it was.
  const std::size_t take =
      effect.clips.size() > 1 ? static_cast<std::size_t>(random.rangeExclusive(0, static_cast<int>(effect.clips.size()))) : 0;
  const float pitch = effect.pitchJitter > 0.0f ? 1.0f + random.range(-effect.pitchJitter, effect.pitchJitter) : 1.0f;
  Voice voice{nextId_++, effect.clips[take], std::min(volume, 1.0f), pitch};
  lastStart_[key] = now;
  ++playedBy_[key];
  // Time left depends on pitch: a 1.2 second take at pitch 1.2 sounds for 1 second.
  voices_.push_back({key, voice, voice.clip->length / pitch});
  started_.push_back(std::move(voice));
  return true;
}

int SoundVoices::sounding(const std::string& key) const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const Playing& p) { return p.key == key; }));
}

int SoundVoices::played(const std::string& key) const {
  const auto it = playedBy_.find(key);
  return it == playedBy_.end() ? 0 : it->second;
}

std::vector<SoundVoices::Voice> SoundVoices::takeStarted() {
  std::vector<Voice> out;
  out.swap(started_);
  return out;
}

void SoundVoices::beginFrame(World& world) {
  // While the listener is paused the voices do not age, so they go on counting against their
  // limits.
  if (AudioListener::pause(world)) return;
  const float dt = world.time().unscaledDeltaTime();
  for (auto& p : voices_) p.left -= dt;
  std::erase_if(voices_, [](const Playing& p) { return p.left <= 0.0f; });
}

}  // namespace engine
