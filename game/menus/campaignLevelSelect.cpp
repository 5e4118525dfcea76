/*
 * Keeps one campaign page visible and turns taps into a page switch or a level start. The shown
 * campaign lives in MenusState, where the campaign menu also writes it, so awake opens the page
 * chosen there. A tap passes from update to press, which checks the tab names first and then looks
 * for a level button.
 */
#include "game/menus/campaignLevelSelect.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "game/menus/MenuFlow.h"
#include "game/menus/MenusState.h"
#include "game/menus/TapInput.h"
#include "game/menus/campaignLevelButton.h"

namespace game {

namespace {
void tintTab(const engine::Handle<engine::GameObject>& tab, bool selected) {
  if (!tab) return;
  if (auto* renderer = tab->getComponent<engine::Renderer>())
    renderer->material().setColor(selected ? engine::Color{0.95f, 0.78f, 0.25f, 1.0f} : engine::Color{0.45f, 0.5f, 0.45f, 1.0f});
}
}  // namespace

void campaignLevelSelect::awake() {
  resetForMenu(*this);
  showCampaign(MenusState::of(world()).shownCampaign);
}

void campaignLevelSelect::showCampaign(int campaign) {
  int& shown = MenusState::of(world()).shownCampaign;
  // Any value but 2 falls back to 1. `shown` is a reference, so the corrected number is stored
  // before the pages and tabs are set from it.
  shown = campaign == 2 ? 2 : 1;
  if (campaignOnePage) campaignOnePage->setActive(shown == 1);
  if (campaignTwoPage) campaignTwoPage->setActive(shown == 2);
  tintTab(campaignOneTab, shown == 1);
  tintTab(campaignTwoTab, shown == 2);
}

void campaignLevelSelect::update() {
  glm::vec2 point;
  if (!tapThisFrame(input(), point) || tapOverInterface(world())) return;
  if (engine::GameObject* hit = objectUnderPoint(world(), point)) press(*hit);
}

void campaignLevelSelect::press(engine::GameObject& tapped) {
  if (leaving_) return;
  if (tapped.name() == "campaignOneTab") {
    showCampaign(1);
    return;
  }
  if (tapped.name() == "campaignTwoTab") {
    showCampaign(2);
    return;
  }
  auto* button = tapped.getComponent<campaignLevelButton>();
  if (!button || !button->isOpen()) return;
  // Blocks further taps while the screen fades. isOpen has already confirmed that the scene
  // exists, so a missing scene cannot lock the selection.
  leaving_ = true;
  MenusState::of(world()).shownCampaign = button->campaign;
  // The battle HUD's "_back" button reads this key to find the scene to return to.
  prefs().setString("previousLevel", "levelSelection-c#");
  fadeAndLoad(*this, button->sceneName(), menuTapSfx);
}

}  // namespace game
