#pragma once
// The touch strip of the two-player battle, "Mobile multiplayer": four held arrows that move the camera
// (only while both players are present), the switch between deploying and selecting soldiers, and the
// switch between the two selection gestures. Its switches live in NetworkBattleState for the whole run.
// Like the field battle's strip it is level data in the scene and leaves it when the run is not by touch.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Texture.h"

namespace game {

class MobileMultiplayer final : public engine::Behaviour {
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

  /// "right", "left", "up" or "down"; any other text does nothing.
  void moveCameraButtonDown(const std::string& direction);
  void moveCameraButtonUp(const std::string& direction);
  void toggleDeployMode();
  void switchSelectionMode();

 private:
  bool* flagFor(const std::string& direction);
};

}  // namespace game
