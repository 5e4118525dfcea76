/*
 * Runs the chest minigame: taps raise a target, the bar eases towards it, and a nearly full bar
 * opens the chest and pays the reward. onEnable resets the round at each showing, and fixedUpdate
 * drives the rest. At a quarter full it may request a rewarded video, whose end callback sets the
 * target to 1 and so finishes the filling. AdModuleManager supplies the reward and the advert
 * switch, AdEmpty the video.
 */
#include "game/publisher/ChestPanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/ui/Text.h"
#include "game/publisher/AdEmpty.h"
#include "game/publisher/AdModuleManager.h"

namespace Orvo::AdModule {

using game::AdEmpty;
using game::AdEmptyState;

void ChestPanel::onEnable() {
  const engine::Handle<ChestPanel> self(this);
  if (engine::Button* open = openChestButton.get()) {
    // onEnable runs at each showing; without the removal, a second showing would count each tap
    // twice.
    open->onClick.removeAllListeners();
    open->onClick.addListener([self] {
      if (self) self->OpenChest();
    });
  }
  if (engine::Button* ok = okButton.get()) {
    ok->onClick.removeAllListeners();
    ok->onClick.addListener([self] {
      if (self) self->ClosePanel();
    });
  }
  if (engine::Image* bar = progressBar.get()) bar->fillAmount = 0.0f;
  chestIsOpen = false;
  rewardVideoPlayed = false;
  fillAmountTarget = 0.0f;
  hitTimer = 0.0f;
  const AdEmpty* bridge = AdEmptyState::of(world()).Instance.get();
  const AdModuleManager* manager = AdModuleManagerState::of(world()).instance.get();
  // Sampled once per showing, so a change of AdTag while the panel is open takes effect at the
  // next one.
  if (engine::HostBridge::of(world()).connected()) adTag = bridge && bridge->AdTag;
  else adTag = manager && manager->debugAdTag;
}

void ChestPanel::fixedUpdate() {
  engine::Image* bar = progressBar.get();
  if (!bar) return;
  const float dt = time().deltaTime();

  // Covers a share of the remaining distance per step: with dt 0.02 the share is 0.2, so a target
  // of 0.5 takes the bar from 0 to 0.1, then 0.18.
  bar->fillAmount = engine::maths::lerp(bar->fillAmount, fillAmountTarget, dt * 10.0f);
  const float filled = bar->fillAmount;
  if (engine::Animator* anim = chestAnim.get()) {
    if (filled < 0.25f) anim->speed = 1.0f;
    else if (filled < 0.5f) anim->speed = 1.5f;
    else if (filled < 0.75f) anim->speed = 2.0f;
    else anim->speed = 2.5f;
  }

  hitTimer += dt;
  // After 0.3 s without a tap the target sinks by 0.01 per second, so one tap's 0.025 lasts 2.5 s.
  if (hitTimer > 0.3f && !chestIsOpen) fillAmountTarget = std::max(fillAmountTarget - 0.01f * dt, 0.0f);

  if (filled >= 0.25f && !rewardVideoPlayed && adTag) {
    AdEmpty* bridge = AdEmptyState::of(world()).Instance.get();
    if (bridge) {
      const engine::Handle<ChestPanel> self(this);
      // Subscribed before the request, so that a result arriving during the call is not missed.
      bridge->RewardVideoEndCallback.subscribe(*this, "SetFillAmountTarget", [self] {
        if (self) self->SetFillAmountTarget();
      });
    }
    const AdModuleManager* manager = AdModuleManagerState::of(world()).instance.get();
    const bool enableAD = manager && manager->EnableAD;
    if (bridge && engine::HostBridge::of(world()).connected() && enableAD) {
      rewardVideoPlayed = true;
      bridge->ADShowReward("宝箱激励");
    } else {
      engine::log::info(std::string("未启用广告 EnableAD:") + (enableAD ? "True" : "False"));
    }
  }

  // The easing only creeps up on 1, hence 0.99. The flag limits the reward to one per showing and
  // stops the sinking.
  if (filled >= 0.99f && !chestIsOpen) {
    chestIsOpen = true;
    if (videoRewardAction) videoRewardAction();
    showTip();
  }
}

void ChestPanel::OpenChest() {
  hitTimer = 0.0f;
  // From empty, 40 taps without pauses bring the target to 1.
  fillAmountTarget = std::min(fillAmountTarget + 0.025f, 1.0f);
}

void ChestPanel::ClosePanel() {
  if (engine::GameObject* tip = TipRewardPanel.get()) tip->setActive(false);
  gameObject().setActive(false);
}

void ChestPanel::SetFillAmountTarget() { fillAmountTarget = 1.0f; }

engine::Routine ChestPanel::showTip() {
  co_await engine::waitSeconds(0.5);
  engine::GameObject* tip = TipRewardPanel.get();
  if (!tip) co_return;
  tip->setActive(true);
  // Without a reward text the line keeps the text it already has.
  if (rewardString.empty()) co_return;
  if (engine::Transform* line = tip->transform().find("RewardText"))
    if (auto* text = line->gameObject().getComponent<engine::Text>()) text->text = rewardString;
}

}  // namespace Orvo::AdModule
