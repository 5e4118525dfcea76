#pragma once
// The marker ring under the base an enemy backup wave flies to; it goes once the wave's convoy is gone.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace game {

class waveCircleManager final : public engine::Behaviour {
 public:
  /// The backup-wave convoy; set by the enemy commander right after it creates the convoy.
  engine::Handle<engine::GameObject> target;
  /// The marker may remove itself (armed 3 seconds after its first frame).
  bool runUpdate = false;

  void start() override;
  void update() override;

 private:
  engine::Routine arm();
};

}  // namespace game
