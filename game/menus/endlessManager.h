#pragma once
// The endless campaign's wave counter: how many enemy backup waves are left, shown in a 3D text. The enemy
// commander lowers remainingWave for every backup wave it sends in "endless-01".
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace game {

class endlessManager final : public engine::Behaviour {
 public:
  /// Level data: the object carrying the enemy commander.
  engine::Handle<engine::GameObject> enemyAI;
  /// Level data: the object whose text mesh shows the counter.
  engine::Handle<engine::GameObject> wave3dText;

  void start() override;
  void update() override;

  /// "Final Wave" at 0 or less, otherwise the number followed by " Wave to go".
  static std::string waveText(int wavesLeft);
};

}  // namespace game
