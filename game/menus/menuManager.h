#pragma once
// The field-battle main menu ("menu"): to the level selection, to the quit scene, or out of the game.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
struct AudioClip;
}

namespace game {

class menuManager final : public engine::Behaviour {
 public:
  /// Level data; not played by this class.
  std::shared_ptr<const engine::AudioClip> menuTapSfx;
  engine::Handle<engine::GameObject> objectTapped;

  void awake() override;
  void start() override;
  void update() override;

  void StartLevels();
  void BackToQuit();
  void quitGame();
  engine::Routine loadLevel(std::string _level);
  engine::Routine quitLevel(std::string _level);
};

}  // namespace game
