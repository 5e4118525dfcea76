/*
 * Plays through the menus by injecting touches. While a touch is held, beginFrame() only counts
 * frames until it lifts it; otherwise, after a pause on the screen, it asks nextTarget() for an
 * object, projects it to a pixel and presses there. A scene load cancels a held touch and restarts
 * the pause.
 */
#include "game/menus/autoplay/MenuAutoplayer.h"

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "game/campaign/results/winPlane.h"
#include "game/menus/MenusState.h"
#include "game/menus/campaignLevelButton.h"
#include "game/menus/campaignLevelSelect.h"
#include "game/menus/campaignMenu.h"
#include "game/menus/startMenu.h"

namespace game {

// The listener keeps this and the world by reference, so the autoplayer must stay at its address
// while scenes can load.
MenuAutoplayer::MenuAutoplayer(engine::World& world) {
  world.scenes().addSceneLoadedListener([this, &world](const engine::SceneInfo&) {
    sinceSceneStart_ = 0.0f;
    tapped_ = false;
    // A finger still down when the screen changes is taken away, not lifted onto the new screen.
    if (holding_) world.input().touchCancel(fingerId);
    holding_ = false;
  });
}

namespace {
campaignLevelButton* highestOpenLevel(engine::World& world, int campaign) {
  campaignLevelButton* best = nullptr;
  // Buttons of the page not shown are switched off; look at them too.
  for (engine::GameObject* object : world.objects()) {
    if (object->removalPending()) continue;
    auto* button = object->getComponent<campaignLevelButton>();
    if (!button || button->campaign != campaign || !button->isOpen()) continue;
    if (!best || button->level > best->level) best = button;
  }
  return best;
}

bool boardWaitsForChoice(const winPlane& board) {
  return !board.slideFlag && !board.loadTapFlag && board.holder && board.holder->activeInHierarchy();
}
}  // namespace

int MenuAutoplayer::campaignToPlay(engine::World& world) {
  const bool oneFinished = world.prefs().getFloat("userRecord_Level_10_Campaign_1") > 0.0f;
  if (!oneFinished) return 1;
  // Without a level selection there are no buttons to inspect, so the level 10 record alone
  // decides. With one, campaign 2 also needs an open level, or the choice falls back to 1.
  if (!world.findObjectOfType<campaignLevelSelect>()) return 2;
  return highestOpenLevel(world, 2) ? 2 : 1;
}

engine::GameObject* MenuAutoplayer::nextTarget(engine::World& world) {
  if (world.findObjectOfType<startMenu>()) return world.find("campaignButton");
  if (world.findObjectOfType<campaignMenu>())
    return world.find(campaignToPlay(world) == 2 ? "campaignTwoButton" : "campaignOneButton");
  if (world.findObjectOfType<campaignLevelSelect>()) {
    const int campaign = campaignToPlay(world);
    // The tab comes first; a level is chosen on a later call, once shownCampaign matches.
    if (MenusState::of(world).shownCampaign != campaign)
      return world.find(campaign == 2 ? "campaignTwoTab" : "campaignOneTab");
    campaignLevelButton* level = highestOpenLevel(world, campaign);
    return level ? &level->gameObject() : nullptr;
  }
  if (winPlane* board = world.findObjectOfType<winPlane>()) {
    if (!boardWaitsForChoice(*board)) return nullptr;
    if (board->nextButton && board->nextButton->activeInHierarchy()) return board->nextButton.get();
    if (board->reloadButton && board->reloadButton->activeInHierarchy()) return board->reloadButton.get();
  }
  return nullptr;
}

bool MenuAutoplayer::screenPointOf(engine::World& world, const engine::GameObject& target, glm::vec2& point) {
  engine::Camera* camera = engine::Camera::main(world);
  if (!camera) return false;
  const glm::vec3 screen = camera->worldToScreenPoint(target.transform().position());
  const glm::vec2 size = world.input().screenSize();
  // A depth of zero or less means the target is not in front of the camera, so its x and y are no
  // use.
  if (screen.z <= 0.0f || screen.x < 0.0f || screen.y < 0.0f || screen.x > size.x || screen.y > size.y) return false;
  point = {screen.x, screen.y};
  return true;
}

void MenuAutoplayer::beginFrame(engine::World& world) {
  const float dt = world.time().unscaledDeltaTime();
  sinceSceneStart_ += dt;
  sinceLastTap_ += dt;
  if (holding_) {
    // With holdFrames at 3, the touch lifts on the third call after the press. The return below
    // keeps a new press out of that same frame.
    if (++framesHeld_ >= holdFrames) {
      world.input().touchUp(fingerId, heldPoint_);
      holding_ = false;
    }
    return;
  }
  if (sinceSceneStart_ < thinkSeconds) return;
  // A tap that did not change the scene is repeated, but only after retrySeconds.
  if (tapped_ && sinceLastTap_ < retrySeconds) return;
  engine::GameObject* target = nextTarget(world);
  if (!target) {
    // Something that appears on a screen gets the same look as a new screen.
    if (!tapped_) sinceSceneStart_ = 0.0f;
    return;
  }
  // Nothing has been marked as tapped yet, so a target off the screen is tried again next frame.
  if (!screenPointOf(world, *target, heldPoint_)) return;
  world.input().touchDown(fingerId, heldPoint_);
  holding_ = true;
  framesHeld_ = 0;
  tapped_ = true;
  sinceLastTap_ = 0.0f;
}

}  // namespace game
