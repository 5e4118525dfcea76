#pragma once
// A flying arrow: it sticks in the enemy soldier it touches and vanishes on the ground; it lives 5 s.
#include "engine/core/Behaviour.h"

namespace game {

class Arrow final : public engine::Behaviour {
 public:
  void awake() override;
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
