#pragma once
// The endless campaign's wave counter; the enemy commander lowers it for every backup wave it sends there.
#include "engine/core/Behaviour.h"

namespace game {

class endlessManager : public engine::Behaviour {
 public:
  static int remainingWave;
};

}  // namespace game
