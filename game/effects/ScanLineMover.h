#pragma once
// A scan line that sweeps down the battlefield (toward -z) and starts again at the top.
#include "engine/core/Behaviour.h"

namespace game {

class ScanLineMover final : public engine::Behaviour {
 public:
  void update() override;
};

}  // namespace game
