#include "game/network_battle/MobileMultiplayer.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/network_battle/CharacterManagerMultiplayer.h"
#include "game/network_battle/GameManagerMultiplayer.h"
#include "game/network_battle/NetworkBattleState.h"

namespace game {

void MobileMultiplayer::update() {
  engine::World& w = world();
  NetworkBattleState& state = NetworkBattleState::of(w);
  const bool both = matchPlayerCount(w) == 2;
  if (both && state.camEnabled)
    if (engine::Camera* camera = engine::Camera::main(w)) {
      glm::vec3 move(0.0f);
      if (held_[0]) move.x += 1.0f;
      if (held_[1]) move.x -= 1.0f;
      if (held_[2]) move.z += 1.0f;
      if (held_[3]) move.z -= 1.0f;
      if (move != glm::vec3(0.0f))
        camera->transform().setPosition(camera->transform().position() + move * cameraSpeed * time().deltaTime());
    }
  const engine::GameObject* settings = w.find("Settings menu");
  const bool settingsShown = settings && settings->activeInHierarchy();
  if (buttons) buttons->setActive(both && !state.battleEnded && !settingsShown);
}

void MobileMultiplayer::moveCameraButtonDown(int direction) {
  if (direction >= 0 && direction < 4) held_[direction] = true;
}
void MobileMultiplayer::moveCameraButtonUp(int direction) {
  if (direction >= 0 && direction < 4) held_[direction] = false;
}

void MobileMultiplayer::toggleDeployMode() {
  engine::World& w = world();
  NetworkBattleState& state = NetworkBattleState::of(w);
  state.deployMode = !state.deployMode;
  engine::GameObject* deployButton = w.find("Deploy units button");
  auto* image = deployButton ? deployButton->getComponent<engine::Image>() : nullptr;
  if (state.deployMode) {
    if (image) image->color = engine::Color(1, 0, 0, 1);
    if (state.selectionMode)
      if (engine::GameObject* owner = w.find("GameManagerMultiplayer"))
        if (auto* manager = owner->getComponent<CharacterManagerMultiplayer>()) manager->selectCharacters();
    state.camEnabled = false;
  } else {
    if (image) image->color = engine::Color::white();
    state.camEnabled = true;
  }
}

void MobileMultiplayer::switchSelectionMode() {
  NetworkBattleState& state = NetworkBattleState::of(world());
  state.selectionModeMove = !state.selectionModeMove;
  if (moveUnits) moveUnits->setActive(state.selectionModeMove);
  if (selectUnits) selectUnits->setActive(!state.selectionModeMove);
}

}  // namespace game
