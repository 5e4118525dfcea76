/*
 * Plays a siren once and makes its overlay blink by rewriting the material's alpha each frame,
 * until the timed destroy set in start removes the object.
 */
#include "game/campaign/battlefield/sirenPlaneManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Maths.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace game {

void sirenPlaneManager::start() {
  playSfx(sirenSfx);
  world().destroy(gameObject(), 7.5f);
}

void sirenPlaneManager::update() {
  auto* renderer = gameObject().getComponent<engine::Renderer>();
  if (!renderer) return;
  engine::Color colour = renderer->material().color();
  // Alpha climbs from 0 to 0.4 in 0.52 seconds and falls back in the same time, so one blink lasts
  // 1.04 seconds.
  colour.a = engine::maths::pingPong(time().time() / 1.3f, 0.4f);
  renderer->material().setColor(colour);
}

void sirenPlaneManager::playSfx(const std::shared_ptr<const engine::AudioClip>& _sfx) {
  if (auto* source = gameObject().getComponent<engine::AudioSource>()) source->playOneShot(_sfx);
}

}  // namespace game
