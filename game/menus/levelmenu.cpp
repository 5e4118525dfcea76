/*
 * Stops the field battle with a time scale of 0 and shows the pause panel, either from the timer
 * set in start or on escape. gameContinue undoes both by applying the chosen game speed and hiding
 * the panel. The ways out each make a publisher call and then load a fixed scene.
 */
#include "game/menus/levelmenu.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/menus/GameSpeed.h"
#include "game/menus/PublisherCalls.h"

namespace game {

void levelmenu::start() {
  invoke([this] { ShowPause(); }, 1.0f);
}

void levelmenu::update() {
  // getKey also reports a key that is held down, so the time scale test limits this to once per
  // pause: the first pass sets 0 and later frames skip the block.
  if (time().timeScale() != 0.0f && input().getKey("escape")) {
    time().setTimeScale(0.0f);
    publisher_calls::interstitial(world());
    if (pausemenu) pausemenu->setActive(true);
  }
}

void levelmenu::ShowPause() { PauseGame(); }

void levelmenu::PauseGame() {
  publisher_calls::showNative(world());
  time().setTimeScale(0.0f);
  if (pausemenu) pausemenu->setActive(true);
}

void levelmenu::gameContinue() {
  applyGameSpeed(world());
  if (pausemenu) pausemenu->setActive(false);
}

void levelmenu::home() {
  publisher_calls::showNative(world());
  scenes().loadScene("menu");
}

void levelmenu::replay() {
  publisher_calls::showNative(world());
  scenes().loadScene("GameScene");
}

void levelmenu::nextlevel() {
  publisher_calls::showNative(world());
  scenes().loadScene("levels");
}

}  // namespace game
