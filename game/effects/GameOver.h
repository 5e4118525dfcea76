#pragma once
// The game-over panel's advert hook: every time the panel appears, an interstitial advert is asked for.
#include "engine/core/Behaviour.h"

namespace game {

class GameOver final : public engine::Behaviour {
 public:
  void onEnable() override;
};

}  // namespace game
