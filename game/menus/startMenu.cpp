/*
 * Turns a tap into an action by name: update() finds the 3D object under the point and press()
 * compares its name with fixed strings. Renaming a button object in the scene therefore
 * disconnects it. start() checks once whether the two-player scene exists, and the note, the
 * button's colour and press() all follow that result.
 */
#include "game/menus/startMenu.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "game/menus/MenuFlow.h"
#include "game/menus/PublisherCalls.h"
#include "game/menus/TapInput.h"

namespace game {

void startMenu::awake() {
  resetForMenu(*this);
  if (confirmPanel) confirmPanel->setActive(false);
}

void startMenu::start() {
  engine::QualitySettings::of(world()).sleepTimeout = engine::QualitySettings::kNeverSleep;
  twoPlayersOpen = sceneExists(world(), twoPlayersScene);
  if (twoPlayersNote) twoPlayersNote->setActive(!twoPlayersOpen);
  if (!twoPlayersOpen && twoPlayersButton)
    if (auto* renderer = twoPlayersButton->getComponent<engine::Renderer>()) renderer->material().setColor(disabledColor);
}

void startMenu::update() {
  glm::vec2 point;
  // Taps on the interface are dropped, so they do not also press a 3D button behind it.
  if (!tapThisFrame(input(), point) || tapOverInterface(world())) return;
  if (engine::GameObject* hit = objectUnderPoint(world(), point)) press(hit->name());
}

void startMenu::press(const std::string& name) {
  if (leaving_) return;
  auto go = [this](const std::string& scene) {
    // Set only when the scene exists; otherwise a tap on a button whose scene is missing would
    // lock the whole menu.
    leaving_ = sceneExists(world(), scene);
    fadeAndLoad(*this, scene, menuTapSfx);
  };
  if (name == "campaignButton") go(campaignScene);
  else if (name == "fieldBattleButton") go(fieldBattleScene);
  else if (name == "twoPlayersButton" && twoPlayersOpen) go(twoPlayersScene);
  else if (name == "privacyButton") publisher_calls::showPrivacyPanel(world());
  else if (name == "resetButton" && confirmPanel) confirmPanel->setActive(true);
  else if (name == "resetNo" && confirmPanel) confirmPanel->setActive(false);
  else if (name == "resetYes") go(resetScene);
}

}  // namespace game
