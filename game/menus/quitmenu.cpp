/*
 * Handles the three ways on from the quit scene: ending the program, loading "menu", or opening an
 * entry of storeLinks. The buttons and the escape key lead straight to these methods, with no
 * state kept between them. Time scale, volume and the sound setting are reset on entry, and the
 * wait in loadLevel() depends on the time scale being 1.
 */
#include "game/menus/quitmenu.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "game/menus/MenuSound.h"

namespace game {

void quitmenu::awake() {
  time().setTimeScale(1.0f);
  engine::AudioListener::setVolume(world(), 1.0f);
  objectTapped = nullptr;
  prefs().setInt("soundEnabled", 1);
}

void quitmenu::start() {
  time().setTimeScale(1.0f);
  engine::AudioListener::setVolume(world(), 1.0f);
  prefs().setInt("soundEnabled", 1);
  engine::QualitySettings::of(world()).sleepTimeout = engine::QualitySettings::kNeverSleep;
}

void quitmenu::update() {
  if (input().getKey("escape")) Quit();
}

void quitmenu::Quit() { engine::QualitySettings::of(world()).quit(); }

void quitmenu::NoButton() { loadLevel("menu"); }

// An index past the end of the list or an empty entry does nothing, so a short list is allowed.
void quitmenu::openLink(std::size_t index) {
  if (index < storeLinks.size() && !storeLinks[index].empty()) engine::QualitySettings::of(world()).openURL(storeLinks[index]);
}

void quitmenu::RateUs() { openLink(0); }
// Opens the same entry as RateUs().
void quitmenu::Ad1() { openLink(0); }
void quitmenu::Ad2() { openLink(1); }
void quitmenu::Ad3() { openLink(2); }
void quitmenu::Ad4() { openLink(3); }

// Starts the sound first, so it has half a second to be heard before the scene goes. canFade is
// not raised here, so the change happens without the fade.
engine::Routine quitmenu::loadLevel(std::string _level) {
  playSfx(menuTapSfx);
  co_await engine::waitSeconds(0.5);
  scenes().loadScene(_level);
}

void quitmenu::playSfx(const std::shared_ptr<const engine::AudioClip>& _sfx) { playOnOwnSource(gameObject(), _sfx); }

}  // namespace game
