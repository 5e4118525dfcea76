/*
 * Polls the canFade flag in MenusState and raises the plane's alpha from 0 when a scene change is
 * announced. start() lowers the flag, so the request that ended the last scene does not fade this
 * one, and fadeFlag keeps update() from starting a second fade.
 */
#include "game/menus/nowLoading.h"

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "game/menus/MenusState.h"

namespace game {

namespace {
void setAlpha(engine::GameObject& plane, float alpha) {
  if (auto* renderer = plane.getComponent<engine::Renderer>()) {
    engine::Color color = renderer->material().color();
    color.a = alpha;
    renderer->material().setColor(color);
  }
}
}  // namespace

void nowLoading::start() {
  MenusState::of(world()).canFade = false;
  fadeFlag = false;
  transform().setPosition({0.0f, -3.0f, 0.0f});
  setAlpha(gameObject(), 0.0f);
}

void nowLoading::update() {
  if (MenusState::of(world()).canFade && !fadeFlag) {
    fadeFlag = true;
    fade();
  }
}

engine::Routine nowLoading::fade() {
  transform().setPosition({0.0f, 7.5f, 0.0f});
  float t = 0.0f;
  while (t < 1.0f) {
    // Gains 2 per second, so the fade takes the same half second that the controllers wait before
    // loading.
    t += 2.0f * time().deltaTime();
    setAlpha(gameObject(), t);
    co_await engine::nextFrame();
  }
}

}  // namespace game
