/*
 * Routes a tap on a 3D object, by the object's name, to the level selection or the endless battle.
 * A campaign button first puts its number into MenusState, from which the level selection takes
 * the page to open.
 */
#include "game/menus/campaignMenu.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "game/menus/MenuFlow.h"
#include "game/menus/MenusState.h"
#include "game/menus/TapInput.h"
#include "game/menus/campaignLevelSelect.h"

namespace game {

void campaignMenu::awake() { resetForMenu(*this); }

void campaignMenu::update() {
  glm::vec2 point;
  if (!tapThisFrame(input(), point) || tapOverInterface(world())) return;
  if (engine::GameObject* hit = objectUnderPoint(world(), point)) press(hit->name());
}

void campaignMenu::press(const std::string& name) {
  if (leaving_) return;
  if (name == "campaignOneButton" || name == "campaignTwoButton") {
    MenusState::of(world()).shownCampaign = name == "campaignOneButton" ? 1 : 2;
    // Further taps are locked out only when the scene exists; otherwise the flag stays false and
    // the buttons go on answering.
    leaving_ = sceneExists(world(), levelSelectionScene);
    fadeAndLoad(*this, levelSelectionScene, menuTapSfx);
  } else if (name == "endlessButton") {
    leaving_ = sceneExists(world(), endlessScene);
    if (leaving_) prefs().setString("previousLevel", "menu-c#");
    fadeAndLoad(*this, endlessScene, menuTapSfx);
  }
}

}  // namespace game
