#pragma once
// Goes on to another scene a moment after its own scene starts (the progress-reset scene back to "start").
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class sceneReturn final : public engine::Behaviour {
 public:
  // Level data.
  std::string sceneToLoad = "start";
  /// Seconds of game time before the fade that leads to the next scene.
  float delay = 1.5f;

  void start() override;

  engine::Routine leave();
};

}  // namespace game
