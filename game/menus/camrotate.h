#pragma once
// The camera-turn button: each click turns the main camera 90 degrees about its own up axis and flips the
// saved "camera" orientation flag that the on-screen joystick follows.
#include "engine/core/Behaviour.h"

namespace game {

class camrotate final : public engine::Behaviour {
 public:
  void start() override;

  /// The button's click.
  void camrotation();
};

}  // namespace game
