/*
 * While escape is down, update() starts quitLevel(), which plays the tap sound, raises the shared
 * canFade flag and loads the scene half a second later, leaving that time for the fade.
 */
#include "game/menus/BACKTOMENU.h"

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "game/menus/MenuSound.h"
#include "game/menus/MenusState.h"

namespace game {

void BACKTOMENU::update() {
  if (input().getKey("escape")) quitLevel("menu");
}

engine::Routine BACKTOMENU::quitLevel(std::string _level) {
  playSfx(menuTapSfx);
  MenusState::of(world()).canFade = true;
  co_await engine::waitSeconds(0.5);
  scenes().loadScene(_level);
}

void BACKTOMENU::playSfx(const std::shared_ptr<const engine::AudioClip>& _sfx) { playOnOwnSource(gameObject(), _sfx); }

}  // namespace game
