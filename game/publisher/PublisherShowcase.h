#pragma once
// The showcase scene's own wiring: when the scene starts, the reward chest is given the row of unlock
// buttons as its reward (the next opening unlocks the first one still shown).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/publisher/ADButton.h"

namespace game {

class PublisherShowcase final : public engine::Behaviour {
 public:
  std::vector<engine::Handle<ADButton>> unlockRow;
  std::string rewardText;

  void start() override;
};

}  // namespace game
