#pragma once
// A flying arrow: it sticks in the enemy soldier it touches and vanishes on the ground; it lives 5 s.
#include "engine/audio/SoundEffect.h"
#include "engine/core/Behaviour.h"

namespace game {

class Arrow final : public engine::Behaviour {
 public:
  /// Heard where it strikes: full in a soldier, softer in the ground.
  engine::SoundEffect hitSound;

  void awake() override;
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
