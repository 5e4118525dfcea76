#pragma once
// Follows every audio source of the world on a sound output, once per frame after removals: starts the
// main clip again whenever the source's play serial changes, loops it, stops it when the source stops,
// plays each new one-shot over it, sets each voice to the source's effective volume and pauses voices
// while the listener (or the source) is paused — except sources that ignore the listener's pause. The
// world's sound effects (SoundVoices) are started as they come, at their pitch, and follow the master
// volume and the listener's pause while they sound.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

/// A sound device, or a stand-in for tests. Voices are ids that stay unique: a voice that has ended
/// (or whose channel was reused) makes every later call about it a no-op.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  /// Starts a sound file (full path) at volume 0..1; -1 when it cannot be played.
  virtual int play(const std::string& file, bool loop, float volume) = 0;
  /// Plays a sound file once at a pitch (1: as recorded; above 1 higher and shorter); a device that
  /// cannot change pitch plays it as recorded.
  virtual int playPitched(const std::string& file, float volume, float pitch) {
    (void)pitch;
    return play(file, false, volume);
  }
  virtual void setVolume(int voice, float volume) = 0;
  virtual void setPaused(int voice, bool paused) = 0;
  virtual void stop(int voice) = 0;
  /// Still sounding (or paused): false once a one-shot has played out.
  virtual bool active(int voice) const = 0;
};

/// SDL_mixer on the default device; throws std::runtime_error when no device opens.
std::unique_ptr<AudioOutput> openSdlAudioOutput();

class AudioMixer final : public System {
 public:
  explicit AudioMixer(std::unique_ptr<AudioOutput> output);
  ~AudioMixer() override;

  void endFrame(World& world) override { sync(world); }
  void sync(World& world);

 private:
  struct Track {
    Handle<AudioSource> source;
    const AudioSource* key = nullptr;
    std::uint32_t serial = 0;
    int voice = -1;
    struct Shot {
      int voice;
      float volumeScale;
    };
    std::vector<Shot> oneShots;
    bool seen = false;
  };
  void silence(Track& track);
  void syncEffects(World& world);

  std::unique_ptr<AudioOutput> output_;
  std::vector<Track> tracks_;
  struct Effect {
    int voice;
    float volume;
  };
  std::vector<Effect> effects_;
};

}  // namespace engine
