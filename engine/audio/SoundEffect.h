#pragma once
// One sound of the game's behaviours as level data: a few takes of it, how loud, how much each play
// strays in pitch, and how many may sound at once. Behaviours call play() when the thing happens; the
// world's voices (SoundVoices) decide whether it is heard, so a crowd never starts hundreds of voices.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/FieldCodec.h"

namespace engine {

class World;

struct SoundEffect {
  /// The takes; each play picks one at random (from the world's cosmetic generator).
  std::vector<std::shared_ptr<const AudioClip>> clips;
  /// 0 to 1, before the listener's master volume.
  float volume = 1.0f;
  /// Each play's pitch is 1 ± up to this much (0 to 0.5).
  float pitchJitter = 0.0f;
  /// At most this many plays of the sound at once; a play beyond them is dropped.
  int maxVoices = 4;
  /// Real seconds that must pass between two starts of the sound.
  float minInterval = 0.05f;
  /// For actions that go on (walking, fighting): seconds of game time between plays, give or take a third.
  float every = 1.0f;
  /// Plays counted together (default: the first take's path).
  std::string group;

  /// Plays one take now; false when it is not heard (no takes, silent, or over its limits).
  bool play(World& world, float volumeScale = 1.0f) const;
  /// While an action goes on: counts `timer` down by `dt` (game seconds) and plays when it runs out.
  void repeat(World& world, float& timer, float dt) const;
  const std::string& key() const;
};

template <>
struct FieldCodec<SoundEffect> : DefaultCopy<SoundEffect> {
  static std::string describe() { return "sound effect"; }
  static void read(SoundEffect& out, const nlohmann::json& v, const BindContext& ctx);
};

}  // namespace engine
