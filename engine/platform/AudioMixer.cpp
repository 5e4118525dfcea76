/*
 * Keeps one track per audio source and a list of loose sound effects in step with the output. Each
 * sync marks the tracks unseen, walks the world's sources to start, stop and adjust their voices,
 * then silences and drops tracks whose source was not found. Effects follow in a second pass, tied
 * to no source. A play serial stored in the track tells a fresh start from a sound that simply
 * continues.
 */
#include "engine/platform/AudioMixer.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundVoices.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {

AudioMixer::AudioMixer(std::unique_ptr<AudioOutput> output) : output_(std::move(output)) {}

AudioMixer::~AudioMixer() {
  for (auto& t : tracks_) silence(t);
  for (const auto& e : effects_) output_->stop(e.voice);
}

void AudioMixer::silence(Track& track) {
  // A voice of -1 means nothing was started for the main clip, so there is nothing to stop.
  if (track.voice >= 0) output_->stop(track.voice);
  track.voice = -1;
  for (const auto& shot : track.oneShots) output_->stop(shot.voice);
  track.oneShots.clear();
}

void AudioMixer::sync(World& world) {
  // A replay catching up plays nothing of what it passes; what still sounds afterwards is picked up then.
  if (world.drawingSuspended()) return;
  for (auto& t : tracks_) t.seen = false;
  const bool listenerPaused = AudioListener::pause(world);
  auto fileOf = [&](const AudioClip& clip) -> std::string {
    try {
      return world.assets().resolve(clip.path).string();
    } catch (const std::exception& e) {
      log::warning(std::string("Sound not played: ") + e.what());
      return {};
    }
  };
  auto start = [&](const AudioClip& clip, bool loop, float volume) {
    // An unresolved path gives -1, the same answer as a file the output cannot play, so callers
    // test one value.
    const std::string file = fileOf(clip);
    return file.empty() ? -1 : output_->play(file, loop, volume);
  };

  for (AudioSource* src : world.findObjectsOfType<AudioSource>()) {
    // The address alone could belong to a new source in reused memory, so the handle must still
    // lead to the same source.
    auto it = std::find_if(tracks_.begin(), tracks_.end(),
                           [src](const Track& t) { return t.key == src && t.source.get() == src; });
    if (it == tracks_.end()) {
      Track fresh;
      fresh.source = Handle<AudioSource>(src);
      fresh.key = src;
      fresh.serial = src->playSerial() + 1;  // unseen: a playing source starts now
      tracks_.push_back(std::move(fresh));
      it = std::prev(tracks_.end());
    }
    Track& t = *it;
    t.seen = true;
    const float volume = src->effectiveVolume();
    const bool paused = src->isPaused() || (listenerPaused && !src->ignoreListenerPause);

    if (src->playSerial() != t.serial) {
      // The serial is stored even when the start below fails, so a broken clip is tried once per
      // play, not every frame.
      t.serial = src->playSerial();
      if (t.voice >= 0) output_->stop(t.voice);
      t.voice = -1;
      if (src->isPlaying() && src->clip) t.voice = start(*src->clip, src->loop, volume);
    } else if (t.voice >= 0 && !src->isPlaying()) {
      output_->stop(t.voice);
      t.voice = -1;
    }
    if (t.voice >= 0) {
      output_->setVolume(t.voice, volume);
      output_->setPaused(t.voice, paused);
    }

    for (auto& shot : src->takeNewOneShots()) {
      if (!shot.clip) continue;
      const int v = start(*shot.clip, false, volume * shot.volumeScale);
      // The scale is kept apart from the source's volume so the product can be redone each frame:
      // 0.5 × 0.8 sounds at 0.4.
      if (v >= 0) t.oneShots.push_back({v, shot.volumeScale});
    }
    if (src->oneShots().empty()) {
      // Stopped, or every one-shot has played out in the source's own time.
      for (const auto& shot : t.oneShots) output_->stop(shot.voice);
      t.oneShots.clear();
    }
    // A paused shot still counts as active and stays in the list.
    std::erase_if(t.oneShots, [&](const Track::Shot& s) { return !output_->active(s.voice); });
    for (const auto& shot : t.oneShots) {
      output_->setVolume(shot.voice, volume * shot.volumeScale);
      output_->setPaused(shot.voice, paused);
    }
  }

  // Dropping a track does not stop its voices, so they are silenced before the erase.
  for (auto& t : tracks_)
    if (!t.seen) silence(t);
  std::erase_if(tracks_, [](const Track& t) { return !t.seen; });
  syncEffects(world);
}

void AudioMixer::syncEffects(World& world) {
  auto* voices = world.system<SoundVoices>();
  if (!voices) return;
  const float master = AudioListener::volume(world);
  const bool paused = AudioListener::pause(world);
  // Ended effects leave first, so only sounding ones are adjusted. The stored volume excludes the
  // master volume, which is multiplied in again every frame.
  std::erase_if(effects_, [&](const Effect& e) { return !output_->active(e.voice); });
  for (const auto& e : effects_) {
    output_->setVolume(e.voice, e.volume * master);
    output_->setPaused(e.voice, paused);
  }
  for (const auto& v : voices->takeStarted()) {
    std::string file;
    try {
      file = world.assets().resolve(v.clip->path).string();
    } catch (const std::exception& e) {
      log::warning(std::string("Sound not played: ") + e.what());
      continue;
    }
    const int voice = output_->playPitched(file, v.volume * master, v.pitch);
    if (voice >= 0) effects_.push_back({voice, v.volume});
  }
}

}  // namespace engine
