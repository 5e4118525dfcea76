#pragma once
// Holds game time still for as long as it is switched on.
#include "engine/core/Behaviour.h"

namespace game {

class Timestop final : public engine::Behaviour {
 public:
  void update() override;
};

}  // namespace game
