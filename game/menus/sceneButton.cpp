/*
 * Passes a click on to the shared fade and load, and ignores later clicks once a scene that exists
 * has been requested.
 */
#include "game/menus/sceneButton.h"

#include "game/menus/MenuFlow.h"

namespace game {

void sceneButton::go() {
  if (leaving_) return;
  leaving_ = sceneExists(world(), sceneToLoad);
  fadeAndLoad(*this, sceneToLoad, menuTapSfx);
}

}  // namespace game
