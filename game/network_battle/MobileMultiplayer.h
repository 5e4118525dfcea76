#pragma once
// The touch strip of the two-player battle: held direction buttons move the camera (only while both
// players are present), the deploy switch, and the selection switch between selecting and ordering.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace game {

class MobileMultiplayer final : public engine::Behaviour {
 public:
  // Level data.
  engine::Handle<engine::GameObject> moveRight, moveLeft, moveUp, moveDown;
  engine::Handle<engine::GameObject> buttons;
  engine::Handle<engine::GameObject> switchSelectionModeButton;
  engine::Handle<engine::GameObject> moveUnits, selectUnits;
  /// World units per second of a held direction button.
  float cameraSpeed = 20.0f;

  void update() override;

  /// direction: 0 right, 1 left, 2 up, 3 down.
  void moveCameraButtonDown(int direction);
  void moveCameraButtonUp(int direction);
  void toggleDeployMode();
  void switchSelectionMode();

 private:
  bool held_[4] = {false, false, false, false};
};

}  // namespace game
