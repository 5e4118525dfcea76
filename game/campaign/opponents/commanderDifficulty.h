#pragma once
// A commander's timings and attack sizes at Easy and Hard, as level data beside the commander on its
// object. At Normal it changes nothing. The values are set when the level loads, before the first step.
#include "engine/core/Behaviour.h"

namespace game {

class commanderDifficulty final : public engine::Behaviour {
 public:
  // Level data: seconds between the commander's steps, and the share of the attack size the commander
  // would choose that it sends (at most the whole source garrison).
  float easyCheckPeriod = 6.0f;
  float hardCheckPeriod = 4.0f;
  float easyAttackShare = 0.8f;
  float hardAttackShare = 1.0f;

  void awake() override;
};

}  // namespace game
