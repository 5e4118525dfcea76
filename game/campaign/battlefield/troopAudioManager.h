#pragma once
// A convoy's sound: a battle cry now and then for the player's convoys, engine noise otherwise.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace game {

using AudioClipRef = std::shared_ptr<const engine::AudioClip>;

class troopAudioManager final : public engine::Behaviour {
 public:
  // Level data of the convoy template.
  std::vector<AudioClipRef> tauntArray;
  std::vector<AudioClipRef> defaultPlaneSfx;
  std::vector<AudioClipRef> defaultTankSfx;
  /// The battle cry drawn for this convoy on creation.
  AudioClipRef currentSfx;

  void awake() override;
  void start() override;

  /// Sets clip, volume and looping of the object's audio source and plays it unless it is already playing.
  void playTaunt(const AudioClipRef& _audio, bool _loop, float _volume);
};

}  // namespace game
