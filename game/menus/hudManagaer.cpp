/*
 * Runs the controls of a battle: pause, sound, speed, forecasts and the ways out. Each update
 * first retires the controls if the level is decided, then places the pause holder, handles a tap,
 * refreshes the captions and reads the escape key. Pausing has two halves that must change
 * together: PauseGame and UnPauseGame handle time, sound and the plane, while shouldDisplay moves
 * the holder. Sound state is shared through MenusState and saved in the preferences.
 */
#include "game/menus/hudManagaer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/campaign/battlefield/arrivalForecast.h"
#include "game/campaign/battlefield/gameManager.h"
#include "game/menus/GameSpeed.h"
#include "game/menus/MenuFlow.h"
#include "game/menus/MenusState.h"
#include "game/menus/PublisherCalls.h"
#include "game/menus/TapInput.h"

namespace game {

namespace {
constexpr const char* kLevelSelection = "levelSelection-c#";
}  // namespace

void hudManagaer::awake() {
  shouldDisplay = false;
  shouldStop = false;
  applyGameSpeed(world());
  if (pausePlane) pausePlane->setActive(false);
  engine::AudioListener::setVolume(world(), 1.0f);
  // Only a stored 1 turns sound on; any other number means off.
  MenusState::of(world()).soundEnable = prefs().getInt("soundEnabled") == 1;
}

// The edges matter: exactly 1.6 belongs to the last band and 1.67 to the first. A 1280 by 800
// screen has ratio 1.6 and gets 8.88 - 3 * 0.07 = 8.67; a 1920 by 1080 screen has about 1.778 and
// gets about 9.25.
float hudManagaer::placementX(float a, float current) {
  if (a > 1.6f && a <= 1.67f) return 8.88f;
  if (a > 1.67f && a <= 1.78f) return (a - 1.67f) * 3.4f + 8.88f;
  if (a >= 1.5f && a <= 1.6f) return 8.88f - 3.0f * (1.67f - a);
  return current;
}

void hudManagaer::start() {
  const glm::vec2 screen = input().screenSize();
  // Avoids dividing by zero; the position from the level data then stays.
  if (screen.y <= 0.0f) return;
  const float a = screen.x / screen.y;
  glm::vec3 p = transform().localPosition();
  p.x = placementX(a, p.x);
  transform().setLocalPosition(p);
}

void hudManagaer::update() {
  // Comes before the tap and key checks, so that pausing is already blocked in the frame that sees
  // the result. retired_ makes it run once.
  if (!retired_ && CampaignState::of(world()).GameIsFinished) retireForTheResult();
  mainMenu();
  touchManager();
  showSpeed();
  showForecastSwitch();
  if (soundButton && soundBtnTextures.size() >= 2)
    if (auto* renderer = soundButton->getComponent<engine::Renderer>())
      renderer->material().setMainTexture(soundBtnTextures[MenusState::of(world()).soundEnable ? 0 : 1]);
  if (input().getKeyDown("escape") && !retired_) {
    pauseToggle();
    // mainMenu has already copied shouldDisplay into shouldStop this frame, so this inverts it: a
    // hidden holder has false in both, shouldDisplay becomes true, and the holder moves up at the
    // next update.
    shouldDisplay = !shouldStop;
  }
  // Written every frame from the sound switch, so it replaces the listener pause set by PauseGame.
  // With sound on, it is the volume of 0 that keeps a paused battle silent.
  engine::AudioListener::setPause(world(), !MenusState::of(world()).soundEnable);
}

void hudManagaer::lateUpdate() {
  // Repeated every frame after the updates, so the fixed place wins over the one start chose for
  // the aspect ratio.
  if (CampaignState::of(world()).GameIsFinished) transform().setLocalPosition({8.88f, 0.0f, 5.14f});
}

void hudManagaer::retireForTheResult() {
  retired_ = true;
  // Going through UnPauseGame restores the game speed and the listener volume, which a bare change
  // of currentPage would leave at their paused values.
  if (currentPage == Page::PAUSE) UnPauseGame();
  // mainMenu runs next in the same update and lowers the holder.
  shouldDisplay = false;
  if (pauseButton) pauseButton->setActive(false);
  if (speedButton) speedButton->setActive(false);
  if (auto* status = world().findObjectOfType<gameManager>())
    if (status->GUIClockText) status->GUIClockText->setActive(false);
}

void hudManagaer::showSpeed() {
  if (!speedButton) return;
  auto* text = speedButton->getComponent<engine::TextMesh>();
  if (!text) text = speedButton->getComponentInChildren<engine::TextMesh>();
  if (text) text->text = gameSpeedCaption(gameSpeed(world()));
}

void hudManagaer::showForecastSwitch() {
  if (!forecastSwitch) return;
  auto* text = forecastSwitch->getComponent<engine::TextMesh>();
  if (!text) text = forecastSwitch->getComponentInChildren<engine::TextMesh>();
  if (text) text->text = arrivalForecast::enabled(world()) ? "Arrival forecasts: on" : "Arrival forecasts: off";
}

void hudManagaer::pauseToggle() {
  if (currentPage == Page::PAUSE) UnPauseGame();
  else PauseGame();
}

void hudManagaer::PauseGame() {
  // Time almost stops but is not zero: at this scale one game second takes 1000 real seconds.
  time().setTimeScale(0.001f);
  engine::AudioListener::setPause(world(), true);
  engine::AudioListener::setVolume(world(), 0.0f);
  if (pausePlane) pausePlane->setActive(true);
  publisher_calls::interstitial(world());
  currentPage = Page::PAUSE;
}

void hudManagaer::UnPauseGame() {
  // Restores the player's chosen speed, which may have been changed during the pause, instead of a
  // fixed scale of 1.
  applyGameSpeed(world());
  engine::AudioListener::setPause(world(), false);
  engine::AudioListener::setVolume(world(), 1.0f);
  if (pausePlane) pausePlane->setActive(false);
  currentPage = Page::PLAY;
}

void hudManagaer::mainMenu() {
  if (pauseHolder) {
    glm::vec3 p = pauseHolder->transform().localPosition();
    // The holder is moved, not deactivated: 4 is its shown height and -5 its hidden one.
    p.y = shouldDisplay ? 4.0f : -5.0f;
    pauseHolder->transform().setLocalPosition(p);
  }
  shouldStop = shouldDisplay;
}

// Started anew every frame. It finishes without waiting unless the tapped button leads out of the
// battle; only that branch suspends and then loads a scene.
engine::Routine hudManagaer::touchManager() {
  glm::vec2 point;
  if (!tapThisFrame(input(), point)) co_return;
  engine::GameObject* hit = objectUnderPoint(world(), point, &ray, &hitInfo);
  if (!hit) co_return;
  objectHit = hit;
  // A copy, so that the code after the wait depends on the name alone and no longer on `hit`.
  const std::string name = hit->name();

  if (name == "_sound") {
    bool& soundEnable = MenusState::of(world()).soundEnable;
    soundEnable = !soundEnable;
    prefs().setInt("soundEnabled", soundEnable ? 1 : 0);
  } else if (name == "_forecasts") {
    prefs().setInt("arrivalForecasts", arrivalForecast::enabled(world()) ? 0 : 1);
  } else if (name == "speedBtn" && !retired_) {
    cycleGameSpeed(world());
    // Paused, the new speed waits for the resume.
    if (currentPage == Page::PLAY) applyGameSpeed(world());
  } else if ((name == "_resume" || name == "pauseBtn") && !retired_) {
    pauseToggle();
    shouldDisplay = !shouldStop;
  } else if (name == "_replay" || name == "winReply" || name == "_menu" || name == "winMenu" || name == "_back") {
    // This branch has no retired_ check, unlike pause and speed, so the result board's "winReply"
    // and "winMenu" work after the level is decided.
    touchRecolor(hit);
    co_await engine::waitSeconds(0.0002);
    publisher_calls::interstitial(world());
    if (name == "_replay" || name == "winReply") scenes().loadScene(scenes().activeScene().name);
    else if (name == "_back") scenes().loadScene(backScene());
    else scenes().loadScene("menu-c#");
  }
}

std::string hudManagaer::backScene() {
  const std::string previous = prefs().getString("previousLevel");
  // A level started directly came from no screen: the level selection is the way back.
  return !previous.empty() && sceneExists(world(), previous) ? previous : kLevelSelection;
}

void hudManagaer::playSfx(const std::shared_ptr<const engine::AudioClip>& _sfx) {
  auto* source = gameObject().getComponent<engine::AudioSource>();
  if (!source || !_sfx) return;
  source->ignoreListenerVolume = true;
  source->playOneShot(_sfx);
}

void hudManagaer::touchRecolor(engine::GameObject* _obj) {
  if (!_obj) return;
  if (auto* renderer = _obj->getComponent<engine::Renderer>()) renderer->material().setColor({1.0f, 0.0f, 0.0f, 1.0f});
}

}  // namespace game
