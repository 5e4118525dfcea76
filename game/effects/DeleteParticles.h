#pragma once
// Removes a finished particle effect: its object goes `lifetime` seconds after its first frame.
#include "engine/core/Behaviour.h"

namespace game {

class DeleteParticles final : public engine::Behaviour {
 public:
  /// Seconds of game time.
  float lifetime = 1.0f;

  void start() override;
};

}  // namespace game
