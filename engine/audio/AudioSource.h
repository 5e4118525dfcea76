#pragma once
// Audio sources and the listener. Playing time is modelled here in real time, so every behaviour and test
// knows what is playing without a sound device; the window's mixer follows what these components say.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace engine {

/// The listener's state for one world: master volume and pause of every source.
class AudioListenerState final : public System {
 public:
  float volume = 1.0f;
  bool pause = false;
  static AudioListenerState& of(World& world);
};

/// The global listener, as behaviours use it.
struct AudioListener {
  static float volume(World& world) { return AudioListenerState::of(world).volume; }
  static void setVolume(World& world, float v) { AudioListenerState::of(world).volume = v < 0 ? 0 : (v > 1 ? 1 : v); }
  static bool pause(World& world) { return AudioListenerState::of(world).pause; }
  static void setPause(World& world, bool p) { AudioListenerState::of(world).pause = p; }
};

/// Marks the object that hears (the camera's, usually). Only one is expected.
class AudioListenerComponent final : public Component {};

class AudioSource final : public Behaviour {
 public:
  static constexpr bool kLiveSet = true;  // the world keeps their live set (World::componentSet)
  // Level data.
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  /// Plays at its own volume whatever the listener's volume.
  bool ignoreListenerVolume = false;
  /// Keeps playing while the listener is paused.
  bool ignoreListenerPause = false;

  void awake() override;
  void update() override;
  void onDisable() override;

  /// Plays the clip from its start (restarting it if playing).
  void play();
  /// Plays a clip once over whatever is playing, at volume × volumeScale; does not change `clip`.
  void playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
  void stop();
  void pauseSource() { paused_ = true; }
  void unPause() { paused_ = false; }
  /// Paused by pauseSource() (the listener's pause is separate).
  bool isPaused() const { return paused_; }
  /// The main clip is playing (one-shots do not count).
  bool isPlaying() const;
  /// Seconds into the main clip.
  float time() const { return elapsed_; }
  /// The volume the mixer should use now, listener volume and pause applied.
  float effectiveVolume() const;

  // Read by the mixer of the window front end.
  struct OneShot {
    std::shared_ptr<const AudioClip> clip;
    float volumeScale = 1.0f;
    float elapsed = 0.0f;
  };
  const std::vector<OneShot>& oneShots() const { return oneShots_; }
  /// Grows by one at every play() and stop(): the mixer restarts or stops its channel when it changes.
  std::uint32_t playSerial() const { return serial_; }
  /// One-shots started since the mixer last took them.
  std::vector<OneShot> takeNewOneShots();

 private:
  bool playing_ = false;
  bool paused_ = false;
  float elapsed_ = 0.0f;
  std::uint32_t serial_ = 0;
  std::vector<OneShot> oneShots_;
  std::vector<OneShot> newOneShots_;
};

}  // namespace engine
