/*
 * Leaves without any input: start() restores the time scale that the waits in leave() run on, and
 * with the default delay of 1.5 the next scene loads after 2 seconds.
 */
#include "game/menus/sceneReturn.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/menus/MenusState.h"

namespace game {

void sceneReturn::start() {
  time().setTimeScale(1.0f);
  leave();
}

engine::Routine sceneReturn::leave() {
  co_await engine::waitSeconds(delay);
  MenusState::of(world()).canFade = true;
  co_await engine::waitSeconds(0.5);
  scenes().loadScene(sceneToLoad);
}

}  // namespace game
