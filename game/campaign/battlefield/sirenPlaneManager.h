#pragma once
// The blinking siren overlay that announces an enemy backup wave; it removes itself after 7.5 seconds.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace game {

class sirenPlaneManager final : public engine::Behaviour {
 public:
  std::shared_ptr<const engine::AudioClip> sirenSfx;

  void start() override;
  void update() override;

  /// Plays the clip once on the object's audio source, over anything already playing.
  void playSfx(const std::shared_ptr<const engine::AudioClip>& _sfx);
};

}  // namespace game
