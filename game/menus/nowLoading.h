#pragma once
// The full-screen fade plane that covers a scene change: parked under the scene when it starts, brought
// over everything and faded in once a controller about to change scene raises canFade.
#include "engine/core/Behaviour.h"

namespace game {

class nowLoading final : public engine::Behaviour {
 public:
  /// This plane's fade has started.
  bool fadeFlag = false;

  void start() override;
  void update() override;

  engine::Routine fade();
};

}  // namespace game
