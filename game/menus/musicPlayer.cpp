/*
 * Creates one music object that outlives scene loads, and starts clips on the audio source beside
 * each behaviour. The flag in MenusState is shared by every musicPlayerAlwaysAlive, so after the
 * first has woken, those in later scenes return without creating a second music object.
 */
#include "game/menus/musicPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/menus/MenusState.h"

namespace game {

void musicPlayer::update() {
  if (auto* source = gameObject().getComponent<engine::AudioSource>()) source->setEnabled(true);
}

void musicPlayerAlwaysAlive::awake() {
  bool& created = MenusState::of(world()).initFirstInstance;
  if (created) return;
  // Raised before the template is tested, so a scene without a template also uses up the one
  // chance.
  created = true;
  if (!musicPlayerObject) return;
  engine::GameObject& music = world().instantiate(*musicPlayerObject, transform().position(), transform().rotation());
  music.setName("musicPlayerStatic");
  world().dontDestroyOnLoad(music);
}

void bgAudioManager::start() {
  if (bgMusicArray.empty()) return;
  engine::Random& pick = world().cosmeticRandom();
  currentMusic = bgMusicArray[static_cast<std::size_t>(pick.range(0, static_cast<int>(bgMusicArray.size()) - 1))];
  playSfx();
}

void bgAudioManager::playSfx() {
  auto* source = gameObject().getComponent<engine::AudioSource>();
  if (!source) return;
  source->clip = currentMusic;
  source->loop = true;
  // A source that is already playing is given the clip and loop flag but not started again.
  if (!source->isPlaying()) source->play();
}

void FxSoundPlayer::start() {
  if (auto* source = gameObject().getComponent<engine::AudioSource>())
    if (sfx) source->playOneShot(sfx);
}

}  // namespace game
