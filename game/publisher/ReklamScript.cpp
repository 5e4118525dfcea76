/*
 * Claims the world's slot for the first copy to wake; a later one returns before it can replace
 * the handle or persist.
 */
#include "game/publisher/ReklamScript.h"

#include "engine/core/World.h"

namespace game {

void ReklamScript::awake() {
  engine::Handle<ReklamScript>& instance = ReklamScriptState::of(world()).instance;
  if (instance && instance.get() != this) {
    world().destroy(gameObject());
    return;
  }
  instance = engine::Handle<ReklamScript>(this);
  world().dontDestroyOnLoad(gameObject());
}

}  // namespace game
