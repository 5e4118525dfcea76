#include "game/publisher/ReklamScript.h"

#include "engine/core/World.h"

namespace game {

engine::Handle<ReklamScript> ReklamScript::instance;

void ReklamScript::awake() {
  if (instance && instance.get() != this) {
    world().destroy(gameObject());
    return;
  }
  instance = engine::Handle<ReklamScript>(this);
  world().dontDestroyOnLoad(gameObject());
}

}  // namespace game
