/*
 * Shows six pictures one after another while the time scale is zero. start() shows the first and
 * hides the rest, each button operation goes through showNext() to swap one picture for the next,
 * and the last one hands time back to the chosen game speed. An empty picture handle is skipped.
 */
#include "game/effects/DESTROY.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/menus/GameSpeed.h"

namespace game {

namespace {

void setShown(engine::Handle<engine::GameObject>& picture, bool shown) {
  if (picture) picture->setActive(shown);
}

}  // namespace

void DESTROY::start() {
  setShown(image, true);
  setShown(image2, false);
  setShown(image3, false);
  setShown(image4, false);
  setShown(image5, false);
  setShown(image6, false);
  time().setTimeScale(0.0f);
}

void DESTROY::showNext(engine::Handle<engine::GameObject>& shown, engine::Handle<engine::GameObject>& next) {
  setShown(shown, false);
  setShown(next, true);
  // Setting zero again on each step keeps time still even if other code changed the scale since
  // start().
  time().setTimeScale(0.0f);
}

void DESTROY::DestroyObject() { showNext(image, image2); }
void DESTROY::DestroyObject2() { showNext(image2, image3); }
void DESTROY::DestroyObject3() { showNext(image3, image4); }
void DESTROY::DestroyObject4() { showNext(image4, image5); }
void DESTROY::DestroyObject5() { showNext(image5, image6); }

void DESTROY::DestroyObject6() {
  setShown(image6, false);
  // The battle goes on at the player's chosen speed.
  applyGameSpeed(world());
  // Only this component goes; its object stays in the scene.
  world().destroy(*this);
}

}  // namespace game
