#include "game/network_battle/MobileMultiplayer.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/field_battle/FieldBattleState.h"
#include "game/network_battle/CharacterManagerMultiplayer.h"
#include "game/network_battle/GameManagerMultiplayer.h"
#include "game/network_battle/NetworkBattleState.h"

namespace game {

void MobileMultiplayer::awake() {
  // Same choice as the field battle's strip: the run's --touch-layout, else whether the device is a touch
  // one. Taken out before anything looks for "Mobile multiplayer".
  const int choice = FieldBattleState::of(world()).touchLayout;
  const bool keep = choice > 0 || (choice < 0 && input().touchIsMainInput());
  if (!keep) {
    gameObject().setActive(false);
    world().destroy(gameObject());
  }
}

void MobileMultiplayer::start() {
  switchSelectionModeButton = world().find("Switch selection mode button");
  buttons = world().find("Buttons");
}

bool* MobileMultiplayer::flagFor(const std::string& direction) {
  if (direction == "right") return &moveRight;
  if (direction == "left") return &moveLeft;
  if (direction == "up") return &moveUp;
  if (direction == "down") return &moveDown;
  return nullptr;
}

void MobileMultiplayer::moveCameraButtonDown(const std::string& direction) {
  if (bool* flag = flagFor(direction)) *flag = true;
}

void MobileMultiplayer::moveCameraButtonUp(const std::string& direction) {
  if (bool* flag = flagFor(direction)) *flag = false;
}

void MobileMultiplayer::update() {
  engine::World& w = world();
  const NetworkBattleState& state = NetworkBattleState::of(w);
  const bool both = matchPlayerCount(w) == 2;
  if (both)
    if (engine::Camera* camera = engine::Camera::main(w)) {
      engine::Transform& t = camera->transform();
      const float step = time().deltaTime() * FieldBattleState::of(w).movespeed * 2.0f;
      glm::vec3 move(0.0f);
      if (moveLeft) move -= t.right() * step;
      if (moveRight) move += t.right() * step;
      if (moveUp) move += t.forward() * step;
      if (moveDown) move -= t.forward() * step;
      if (move != glm::vec3(0.0f)) t.setPosition(t.position() + move);
    }
  const engine::GameObject* settings = FieldBattleState::of(w).settingsMenu.get();
  const bool settingsShown = settings && settings->activeSelf();
  if (buttons) buttons->setActive(both && !state.battleEnded && !settingsShown);
}

void MobileMultiplayer::toggleDeployMode() {
  engine::World& w = world();
  NetworkBattleState& state = NetworkBattleState::of(w);
  state.deployMode = !state.deployMode;
  engine::GameObject* deployButton = w.find("Deploy units button");
  auto* image = deployButton ? deployButton->getComponent<engine::Image>() : nullptr;
  if (state.deployMode) {
    if (image) image->color = engine::Color(1, 0, 0, 1);
    // The local player's object carries this name (the opponent's is named for its side).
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
  if (!switchSelectionModeButton) return;
  if (auto* image = switchSelectionModeButton->getComponent<engine::Image>())
    image->texture = state.selectionModeMove ? moveUnits : selectUnits;
}

}  // namespace game
