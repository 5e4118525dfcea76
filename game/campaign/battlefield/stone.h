#pragma once
// Short-lived debris: its object removes itself 0.8 seconds after its first frame.
#include "engine/core/Behaviour.h"

namespace game {

class stone final : public engine::Behaviour {
 public:
  void start() override;
};

}  // namespace game
