#pragma once
// Background music and one-shot sounds: the music object kept across scene loads, its random clip, and a
// sound played once when an object appears.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Template.h"

namespace engine {
struct AudioClip;
}

namespace game {

/// Sits on the music object next to its audio source and keeps that source switched on.
class musicPlayer final : public engine::Behaviour {
 public:
  void update() override;
};

/// Creates the persistent music object "musicPlayerStatic" once per run.
class musicPlayerAlwaysAlive final : public engine::Behaviour {
 public:
  /// Level data: the template of the music object.
  engine::TemplateRef musicPlayerObject;

  void awake() override;
};

/// Plays a random clip of its list, looping, when its scene starts.
class bgAudioManager final : public engine::Behaviour {
 public:
  std::vector<std::shared_ptr<const engine::AudioClip>> bgMusicArray;
  std::shared_ptr<const engine::AudioClip> currentMusic;

  void start() override;

  /// Starts currentMusic looping on the object's audio source.
  void playSfx();
};

/// Plays its sound once on the object's own audio source when the object starts.
class FxSoundPlayer final : public engine::Behaviour {
 public:
  std::shared_ptr<const engine::AudioClip> sfx;

  void start() override;
};

}  // namespace game
