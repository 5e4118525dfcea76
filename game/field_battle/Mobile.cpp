/*
 * Turns touch input into camera movement and changes of shared battle state. The arrow handlers
 * only set or clear four held flags, and update() reads them each frame to pan the main camera.
 * The two switches flip modes kept in FieldBattleState, then change their button's colour or
 * picture to match.
 */
#include "game/field_battle/Mobile.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/field_battle/CharacterManager.h"
#include "game/field_battle/FieldBattleState.h"
#include "game/field_battle/TouchStrip.h"

namespace game {

void Mobile::awake() { keepStripOnlyWithTouchLayout(*this); }

void Mobile::start() {
  switchSelectionModeButton = world().find("Switch selection mode button");
  buttons = world().find("Buttons");
}

// Pressing and releasing share this lookup. Both callers test the result for null, so a direction
// that has no flag changes nothing.
bool* Mobile::flagFor(const std::string& direction) {
  return arrowFlag(direction, moveRight, moveLeft, moveUp, moveDown);
}

void Mobile::moveCameraButtonDown(const std::string& direction) {
  if (bool* flag = flagFor(direction)) *flag = true;
}

void Mobile::moveCameraButtonUp(const std::string& direction) {
  if (bool* flag = flagFor(direction)) *flag = false;
}

void Mobile::update() {
  engine::World& w = world();
  const FieldBattleState& state = FieldBattleState::of(w);
  // The frame time keeps the pan speed independent of the frame rate: at movespeed 30 and a 0.02 s
  // frame the step is 0.02 * 30 * 2 = 1.2.
  panMainCamera(w, time().deltaTime() * state.movespeed * 2.0f, moveLeft, moveRight, moveUp, moveDown);
  // Hidden only by the battle's end: the strip stays out of the end panels' way. A found object that has
  // been hidden is kept by its handle, so it can come back.
  if (buttons) buttons->setActive(!state.victory && !state.gameOver);
}

void Mobile::toggleDeployMode() {
  engine::World& w = world();
  FieldBattleState& state = FieldBattleState::of(w);
  state.deployMode = !state.deployMode;
  engine::GameObject* deployButton = w.find("Deploy units button");
  engine::Image* image = deployButton ? deployButton->getComponent<engine::Image>() : nullptr;
  if (state.deployMode) {
    if (image) image->color = engine::Color(1, 0, 0, 1);
    if (state.selectionMode)
      if (engine::GameObject* manager = w.find("Manager"))
        if (auto* characters = manager->getComponent<CharacterManager>()) characters->selectCharacters();
  } else {
    if (image) image->color = engine::Color::white();
    state.camEnabled = true;
  }
}

void Mobile::switchSelectionMode() {
  FieldBattleState& state = FieldBattleState::of(world());
  state.selectionModeMove = !state.selectionModeMove;
  // The mode has already flipped by now, so a missing button costs only the picture.
  if (!switchSelectionModeButton) return;
  if (auto* image = switchSelectionModeButton->getComponent<engine::Image>())
    image->texture = state.selectionModeMove ? moveUnits : selectUnits;
}

}  // namespace game
