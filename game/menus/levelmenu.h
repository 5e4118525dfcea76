#pragma once
// The pause menu of the field-battle scene: opens itself one second after the scene starts and on the back
// key; its operations are bound to interface buttons in the level data.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace game {

class levelmenu final : public engine::Behaviour {
 public:
  /// Level data: the pause panel.
  engine::Handle<engine::GameObject> pausemenu;
  /// Level data; not read.
  int leveltoload = 0;
  /// Level data; not read.
  std::string leveltoRELOAD;

  void start() override;
  void update() override;

  void ShowPause();
  void PauseGame();
  void gameContinue();
  void home();
  void replay();
  void nextlevel();
};

}  // namespace game
