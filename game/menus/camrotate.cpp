/*
 * Turns the main camera and flips the saved flag between 1 and 0. start sets the flag to 1, and
 * without a main camera a click still flips it.
 */
#include "game/menus/camrotate.h"

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"

namespace game {

void camrotate::start() { prefs().setInt("camera", 1); }

void camrotate::camrotation() {
  if (engine::Camera* camera = engine::Camera::main(world())) {
    engine::Transform& t = camera->transform();
    t.setLocalRotation(t.localRotation() * engine::quatFromEuler({0.0f, 90.0f, 0.0f}));
  }
  prefs().setInt("camera", prefs().getInt("camera") == 1 ? 0 : 1);
}

}  // namespace game
