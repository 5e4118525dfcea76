#pragma once
// The sound effects sounding in one world, modelled in real time without a sound device: which plays are
// let through (a limit of voices per sound and a shortest time between two starts) and, for the window's
// mixer, the voices it has still to start.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace engine {

struct SoundEffect;

class SoundVoices final : public System {
 public:
  struct Voice {
    std::uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    /// The effect's volume for this play, before the listener's master volume.
    float volume = 1.0f;
    float pitch = 1.0f;
  };

  static SoundVoices& of(World& world);

  /// Starts one take of `effect` unless it would be silent or over the effect's limits; draws the take
  /// and the pitch from the world's cosmetic generator.
  bool play(World& world, const SoundEffect& effect, float volumeScale);
  /// Plays of the sound `key` still sounding.
  int sounding(const std::string& key) const;
  int soundingTotal() const { return static_cast<int>(voices_.size()); }
  /// Plays let through since the world began, in all and of the sound `key`.
  std::uint64_t played() const { return nextId_ - 1; }
  int played(const std::string& key) const;
  /// Voices started since the mixer last took them.
  std::vector<Voice> takeStarted();

  void beginFrame(World& world) override;

 private:
  struct Playing {
    std::string key;
    Voice voice;
    float left = 0.0f;  // real seconds
  };
  std::vector<Playing> voices_;
  std::vector<Voice> started_;
  std::unordered_map<std::string, double> lastStart_;
  std::unordered_map<std::string, int> playedBy_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
