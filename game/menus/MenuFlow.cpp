/*
 * Leaves a menu scene through a timed coroutine, and gives a menu back its normal time scale,
 * volume and sound flag.
 */
#include "game/menus/MenuFlow.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/menus/MenuSound.h"
#include "game/menus/MenusState.h"

namespace game {

bool sceneExists(engine::World& world, const std::string& scene) { return world.scenes().buildIndexOf(scene) >= 0; }

engine::Routine fadeAndLoad(engine::Behaviour& owner, std::string scene, std::shared_ptr<const engine::AudioClip> tapSfx) {
  // loadScene() is still called so that the error is logged; returning here keeps the sound and
  // fade from starting.
  if (!sceneExists(owner.world(), scene)) {
    owner.scenes().loadScene(scene);
    co_return;
  }
  playOnOwnSource(owner.gameObject(), tapSfx);
  MenusState::of(owner.world()).canFade = true;
  // At a time scale of 0 this wait would not end.
  co_await engine::waitSeconds(0.5);
  owner.scenes().loadScene(scene);
}

void resetForMenu(engine::Behaviour& menu) {
  menu.time().setTimeScale(1.0f);
  engine::AudioListener::setVolume(menu.world(), 1.0f);
  menu.prefs().setInt("soundEnabled", 1);
}

}  // namespace game
