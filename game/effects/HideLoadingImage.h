#pragma once
// Colours the loading image by advert channel: hidden in black on MI phones, shown in white elsewhere.
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace game {

class HideLoadingImage final : public engine::Behaviour {
 public:
  engine::Color hideColor = engine::Color::black();
  engine::Color showColor = engine::Color::white();

  void start() override;
};

}  // namespace game
