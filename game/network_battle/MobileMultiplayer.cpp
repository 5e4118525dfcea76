/*
 * Turns the touch strip's buttons into camera movement and mode switches. Arrow presses and
 * releases only set or clear flags, and update reads them each frame to pan the camera while both
 * players are present. The deploy and gesture switches write to NetworkBattleState, which the rest
 * of the battle shares.
 */
#include "game/network_battle/MobileMultiplayer.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/field_battle/FieldBattleState.h"
#include "game/field_battle/TouchStrip.h"
#include "game/network_battle/CharacterManagerMultiplayer.h"
#include "game/network_battle/GameManagerMultiplayer.h"
#include "game/network_battle/NetworkBattleState.h"

namespace game {

void MobileMultiplayer::awake() { keepStripOnlyWithTouchLayout(*this); }

void MobileMultiplayer::start() {
  switchSelectionModeButton = world().find("Switch selection mode button");
  buttons = world().find("Buttons");
}

// Gives press and release the same flag to write, or null for unknown text. The order here is
// right before left, while panMainCamera in update takes left first; all are bools, so a swap
// would compile unnoticed.
bool* MobileMultiplayer::flagFor(const std::string& direction) {
  return arrowFlag(direction, moveRight, moveLeft, moveUp, moveDown);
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
    panMainCamera(w, time().deltaTime() * FieldBattleState::of(w).movespeed * 2.0f, moveLeft, moveRight, moveUp,
                  moveDown);
  const engine::GameObject* settings = FieldBattleState::of(w).settingsMenu.get();
  const bool settingsShown = settings && settings->activeSelf();
  // Set anew on each frame, so the buttons come back by themselves once the opponent returns or
  // the settings close.
  if (buttons) buttons->setActive(both && !state.battleEnded && !settingsShown);
}

void MobileMultiplayer::toggleDeployMode() {
  engine::World& w = world();
  NetworkBattleState& state = NetworkBattleState::of(w);
  // The mode flips first and the branches act on the new value. Deploy mode and camEnabled both
  // begin true, so the first press turns deploying off and leaves the camera on; the second turns
  // deploying on and the camera off.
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
  // The gesture changes even when the button was not found; only the picture depends on it, and it
  // shows the new value.
  state.selectionModeMove = !state.selectionModeMove;
  if (!switchSelectionModeButton) return;
  if (auto* image = switchSelectionModeButton->getComponent<engine::Image>())
    image->texture = state.selectionModeMove ? moveUnits : selectUnits;
}

}  // namespace game
