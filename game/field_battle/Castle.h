#pragma once
// A castle of the field battle: soldiers of the other side wear its life down; it falls when the life is
// gone, unless the battle has already ended.
#include "engine/core/Behaviour.h"

namespace game {

class Castle final : public engine::Behaviour {
 public:
  /// Level data: the castle's life; soldiers subtract from it.
  float lives = 0.0f;
  /// Level data: the castle's radius, added to a soldier's castleStoppingDistance.
  float size = 0.0f;

  void awake() override;
  void update() override;
};

}  // namespace game
