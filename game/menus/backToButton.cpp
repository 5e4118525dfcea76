/*
 * Each frame starts a tap check that ends at once unless this frame's tap lands on an object named
 * "BackButton"; then it plays the click and loads `backTo` after a short wait. The escape key
 * loads it with neither sound nor wait.
 */
#include "game/menus/backToButton.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/menus/MenuSound.h"
#include "game/menus/TapInput.h"

namespace game {

void backToButton::update() { tapManager(); }

void backToButton::lateUpdate() {
  if (input().getKeyDown("escape")) scenes().loadScene(backTo);
}

engine::Routine backToButton::tapManager() {
  glm::vec2 point;
  if (!tapThisFrame(input(), point)) co_return;
  engine::GameObject* hit = objectUnderPoint(world(), point, &ray, &hitInfo);
  if (!hit || hit->name() != "BackButton") co_return;
  playSFX(menuClickSfx);
  // Leaves the click some time to sound before the scene changes.
  co_await engine::waitSeconds(0.15);
  scenes().loadScene(backTo);
}

void backToButton::playSFX(const std::shared_ptr<const engine::AudioClip>& _sfx) { playOnOwnSource(gameObject(), _sfx); }

}  // namespace game
