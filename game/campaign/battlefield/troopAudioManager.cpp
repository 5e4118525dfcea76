/*
 * Picks one sound for a convoy and hands it to the object's audio source. awake draws a taunt into
 * currentSfx; start, which has to come after it, either plays that taunt once or loops an engine
 * clip matching the troop type.
 */
#include "game/campaign/battlefield/troopAudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/campaign/battlefield/troopMover.h"

namespace game {

void troopAudioManager::awake() {
  if (!tauntArray.empty())
    currentSfx = tauntArray[static_cast<std::size_t>(
        world().cosmeticRandom().rangeExclusive(0, static_cast<int>(tauntArray.size())))];
}

void troopAudioManager::start() {
  const troopMover* mover = gameObject().getComponent<troopMover>();
  const bool player = !mover || mover->troopAlliance == troopMover::troopSide::player;
  // The draw is made only for player convoys, and an object without a troopMover counts as one. If
  // value() is uniform from 0 to 1, about 35 in 100 play the taunt.
  if (player && world().cosmeticRandom().value() > 0.65f) {
    playTaunt(currentSfx, false, 1.0f);
    return;
  }
  const float volume = player ? 1.0f : 0.5f;
  const bool aerial = mover && mover->troopAppliance == troopMover::troopType::aerial;
  const std::vector<AudioClipRef>& engines = aerial ? defaultPlaneSfx : defaultTankSfx;
  // Needed before the draw below, which would otherwise index an empty list.
  if (engines.empty()) return;
  engine::Random& pick = world().cosmeticRandom();
  playTaunt(engines[static_cast<std::size_t>(pick.rangeExclusive(0, static_cast<int>(engines.size())))], true, volume);
}

void troopAudioManager::playTaunt(const AudioClipRef& _audio, bool _loop, float _volume) {
  auto* source = gameObject().getComponent<engine::AudioSource>();
  if (!source) return;
  source->clip = _audio;
  source->volume = _volume;
  source->loop = _loop;
  if (!source->isPlaying()) source->play();
}

}  // namespace game
