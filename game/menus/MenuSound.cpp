/*
 * Assigns the clip even when the source is busy, and does nothing for an object without an audio
 * source.
 */
#include "game/menus/MenuSound.h"

#include "engine/audio/AudioSource.h"

namespace game {

void playOnOwnSource(engine::GameObject& object, const std::shared_ptr<const engine::AudioClip>& clip) {
  auto* source = object.getComponent<engine::AudioSource>();
  if (!source) return;
  source->clip = clip;
  if (!source->isPlaying()) source->play();
}

}  // namespace game
