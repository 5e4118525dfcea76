/*
 * Puts time scale, volume and the saved sound setting back to menu defaults, then leaves the scene
 * through two coroutines that share one pattern. Each raises canFade in MenusState, which the fade
 * plane polls, waits half a second so the fade can finish, and loads the named scene. The time
 * scale has to be 1 before that, because the wait counts game time and would not end while time
 * stands still.
 */
#include "game/menus/menuManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "game/menus/MenusState.h"
#include "game/menus/PublisherCalls.h"

namespace game {

void menuManager::awake() {
  time().setTimeScale(1.0f);
  engine::AudioListener::setVolume(world(), 1.0f);
  objectTapped = nullptr;
  prefs().setInt("soundEnabled", 1);
}

void menuManager::start() { engine::QualitySettings::of(world()).sleepTimeout = engine::QualitySettings::kNeverSleep; }

void menuManager::update() {
  if (input().getKey("escape")) {
    publisher_calls::interstitial(world());
    quitLevel("quit");
  }
}

void menuManager::StartLevels() { loadLevel("levels"); }

void menuManager::BackToQuit() { loadLevel("quit"); }

void menuManager::quitGame() { engine::QualitySettings::of(world()).quit(); }

engine::Routine menuManager::loadLevel(std::string _level) {
  MenusState::of(world()).canFade = true;
  publisher_calls::showNative(world());
  co_await engine::waitSeconds(0.5);
  scenes().loadScene(_level);
}

engine::Routine menuManager::quitLevel(std::string _level) {
  MenusState::of(world()).canFade = true;
  publisher_calls::showNative(world());
  co_await engine::waitSeconds(0.5);
  scenes().loadScene(_level);
}

}  // namespace game
