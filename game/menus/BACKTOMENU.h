#pragma once
// Holding the back key goes to the field-battle main menu, with the fade.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
struct AudioClip;
}

namespace game {

class BACKTOMENU final : public engine::Behaviour {
 public:
  std::shared_ptr<const engine::AudioClip> menuTapSfx;

  void update() override;

  engine::Routine quitLevel(std::string _level);
  void playSfx(const std::shared_ptr<const engine::AudioClip>& _sfx);
};

}  // namespace game
