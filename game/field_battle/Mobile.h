#pragma once
// The touch layout of the field battle: four held arrows that move the camera, the switch between deploying
// and selecting soldiers, and the switch between the two selection gestures (tap to move, drag a box).
// Its switches live in FieldBattleState (camEnabled, deployMode, selectionModeMove) for the whole run.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Texture.h"

namespace game {

class Mobile final : public engine::Behaviour {
 public:
  // Level data: the gesture switch's two pictures.
  std::shared_ptr<const engine::Texture> moveUnits;
  std::shared_ptr<const engine::Texture> selectUnits;

  // Runtime.
  bool moveRight = false;
  bool moveLeft = false;
  bool moveUp = false;
  bool moveDown = false;
  engine::Handle<engine::GameObject> buttons;
  engine::Handle<engine::GameObject> switchSelectionModeButton;

  void awake() override;
  void start() override;
  void update() override;

  void moveCameraButtonDown(const std::string& direction);
  void moveCameraButtonUp(const std::string& direction);
  void toggleDeployMode();
  void switchSelectionMode();

 private:
  bool* flagFor(const std::string& direction);
};

}  // namespace game
