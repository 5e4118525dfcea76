/*
 * Sits between the game and the host's advert calls and keeps the action that a rewarded video
 * will pay out. A request stores its action on the live bridge, freezes game time where a video
 * follows directly, and goes through ADShowReward to the host, or straight back into
 * ReceiveRewardFromAndroid while AdTag is false. That method runs the action on success, sets the
 * time scale back to 1 and fires the end callback. Because the answer can come inside the request
 * itself, the action has to be stored first. The two dialogs are looked up on first use, and their
 * buttons lead back into the same request path.
 */
#include "game/publisher/AdEmpty.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/publisher/AdvertisingSystem.h"

namespace game {

AdEmpty::platformName AdEmpty::CurrentPlatform(engine::World& world) { return AdEmptyState::of(world).platform; }

// Gives the registered instance, or this object when none is registered. Requests and results both
// go through it for onReward, so an action stored by way of another AdEmpty is still found when
// the host answers.
AdEmpty& AdEmpty::bridge() {
  AdEmpty* live = AdEmptyState::of(world()).Instance.get();
  return live ? *live : *this;
}

void AdEmpty::awake() {
  engine::log::info("AdEmpty 创建");
  if (deleteSavedSettings) prefs().deleteAll();
  AdEmptyState& state = AdEmptyState::of(world());
  // A second copy leaves here before it touches Instance or the platform, so the channel found by
  // the first bridge stays as it is.
  if (state.Instance && state.Instance.get() != this) {
    engine::log::info("销毁自身");
    world().destroy(gameObject());
    return;
  }
  engine::log::info("赋值自身instance");
  state.Instance = engine::Handle<AdEmpty>(this);
  world().dontDestroyOnLoad(gameObject());

  // Without an answer, or with a name other than the three below, the platform keeps its value,
  // which starts as VIVO.
  const auto answer = engine::HostBridge::of(world()).staticString("platformName");
  if (!answer) return;
  if (*answer.value == "MI") state.platform = platformName::MI;
  else if (*answer.value == "VIVO") state.platform = platformName::VIVO;
  else if (*answer.value == "OPPO") state.platform = platformName::OPPO;
}

void AdEmpty::start() {
  engine::log::silenceForRestOfRun();
  // The listener does nothing when a scene loads; its id is kept so that onDestroy can remove it.
  sceneLoadedListener_ = scenes().addSceneLoadedListener([](const engine::SceneInfo&) {});
}

void AdEmpty::onDestroy() {
  // The id is 0 until start has run, so a copy destroyed before that has nothing to remove.
  if (sceneLoadedListener_ != 0) scenes().removeSceneLoadedListener(sceneLoadedListener_);
  sceneLoadedListener_ = 0;
}

// ---- called by the host ----

void AdEmpty::ReceiveRewardFromAndroid(const std::string& rewardIndex) {
  AdEmpty& live = bridge();
  if (rewardIndex.find("fail") == std::string::npos && rewardIndex == "Reward" && live.onReward) {
    // Taken before it runs, so that an action asking for another video keeps its own new reward.
    OwnedAction granted = std::move(live.onReward);
    live.onReward = OwnedAction();
    granted();
  }
  // Undoes the freeze set by ShowRewardPanel, Btn_Yes and Btn_YesLoop. It runs for failed results
  // too, otherwise the game would stay stopped after a video that did not pay.
  world().time().setTimeScale(1.0f);
  engine::log::info("激励视频播放结束回调");
  if (live.RewardVideoEndCallback.any()) live.RewardVideoEndCallback.invoke();
}

void AdEmpty::SetAdTagToTrue() { AdTag = true; }

void AdEmpty::ShowLoopDialog() {
  if (scenes().activeScene().buildIndex == 0) return;
  // Passing true gets past the MI test in ADShowNative, so the native advert is requested on each
  // channel.
  ADShowNative(true);
  if (auto* shown = LoopDialog()) shown->setActive(true);
}

// ---- adverts ----

void AdEmpty::ADShowKaiPing() { AdvertisingSystem::ADShowKaiPing(world()); }
void AdEmpty::ADShowKaiPing_Static(engine::World& world) { AdvertisingSystem::ADShowKaiPing(world); }
void AdEmpty::ADShowBanner() { AdvertisingSystem::ADShowBanner(world()); }
void AdEmpty::ADShowBanner_Static(engine::World& world) { AdvertisingSystem::ADShowBanner(world); }

void AdEmpty::ADShowReward(const std::string& award) {
  if (AdTag) {
    AdvertisingSystem::ADShowReward(world(), award);
    return;
  }
  engine::log::info("ADShowReward:" + award);
  // The award text itself becomes the result: "Reward" runs the stored action before this call
  // returns, while another text only restores time and fires the end callback.
  ReceiveRewardFromAndroid(award);
}

void AdEmpty::ADShowNative(bool apply) {
  // On VIVO or OPPO a call with false stops here; on MI the argument makes no difference.
  if (CurrentPlatform(world()) != platformName::MI && !apply) {
    engine::log::info("非小米平台，原生已禁用");
    return;
  }
  AdvertisingSystem::ADShowNative(world());
}

void AdEmpty::ADShowNative_Static(engine::World& world) { AdvertisingSystem::ADShowNative(world); }
void AdEmpty::ADShowNative_IntervalTime() { AdvertisingSystem::ADShowNative_IntervalTime(world()); }
void AdEmpty::ADShowNative_IntervalTime_Static(engine::World& world) {
  AdvertisingSystem::ADShowNative_IntervalTime(world);
}
void AdEmpty::ADShowNative_IntervalNumber() { AdvertisingSystem::ADShowNative_IntervalNumber(world()); }
void AdEmpty::ADShowNative_IntervalNumber_Static(engine::World& world) {
  AdvertisingSystem::ADShowNative_IntervalNumber(world);
}

void AdEmpty::ADShowChaPing() {
  if (CurrentPlatform(world()) == platformName::OPPO) {
    // Calls AdvertisingSystem directly, because this class's ADShowNative(false) would turn OPPO
    // away.
    AdvertisingSystem::ADShowNative(world());
    engine::log::info("OPPO平台插屏自动转化为原生");
    return;
  }
  AdvertisingSystem::ADShowChaPing(world());
}

void AdEmpty::ADShowChaPing_Static(engine::World& world) { AdvertisingSystem::ADShowChaPing(world); }
void AdEmpty::ADShowQuit() { AdvertisingSystem::ADShowQuit(world()); }
void AdEmpty::ADShowQuit_Static(engine::World& world) { AdvertisingSystem::ADShowQuit(world); }
void AdEmpty::ADShowMoreExciting() { AdvertisingSystem::ADShowMoreExciting(world()); }
void AdEmpty::ADShowMoreExciting_Static(engine::World& world) { AdvertisingSystem::ADShowMoreExciting(world); }
void AdEmpty::ADShowMobileType() { AdvertisingSystem::ADShowMobileType(world()); }
void AdEmpty::ADShowMobileType_Static(engine::World& world) { AdvertisingSystem::ADShowMobileType(world); }
void AdEmpty::YinSiZhengCe() { AdvertisingSystem::YinSiZhengCe(world()); }
void AdEmpty::YinSiZhengCe_Static(engine::World& world) { AdvertisingSystem::YinSiZhengCe(world); }
void AdEmpty::OpenAD() { AdvertisingSystem::OpenAD(world()); }
void AdEmpty::CloseAD() { AdvertisingSystem::CloseAD(world()); }
void AdEmpty::SignoutOnlyAccount() { AdvertisingSystem::callHost(world(), "SignOutOnlyAccount"); }

void AdEmpty::Btn_EnableShowBanner() {
  engine::log::info("EnableShowBanner");
  AdvertisingSystem::callHost(world(), "EnableShowBanner");
}

void AdEmpty::Btn_DisableShowBanner() {
  engine::log::info("DisableShowBanner");
  AdvertisingSystem::callHost(world(), "DisableShowBanner");
}

// The host method is DestroyNativeAd; only the log line says CloseNativeAd.
void AdEmpty::Btn_CloseNativeAd() {
  engine::log::info("CloseNativeAd");
  AdvertisingSystem::callHost(world(), "DestroyNativeAd");
}

// ---- rewarded videos with confirmation ----

void AdEmpty::ShowRewardPanel(const std::string& dialog, OwnedAction action) {
  if (dialog.empty() || !AdTag) {
    world().time().setTimeScale(0.0f);
    // Has to come before ADShowReward: without AdTag the result is handled inside that call, and
    // an action stored afterwards would miss it.
    bridge().onReward = std::move(action);
    ADShowReward("Reward");
    return;
  }
  if (auto* shown = RewardDialog()) {
    if (auto* line = shown->transform().find("Text_Dialog"))
      if (auto* text = line->gameObject().getComponent<engine::Text>()) text->text = dialog;
    shown->setActive(true);
  }
  // Only stored here. The video is requested, and time frozen, when the player presses Button_Yes
  // and Btn_Yes runs.
  bridge().onReward = std::move(action);
}

void AdEmpty::ShowRewardPanel(const std::string& dialog) {
  // The empty action replaces one left from an earlier request, so this video cannot pay that one
  // out.
  bridge().onReward = OwnedAction([] {});
  if (auto* shown = RewardDialog()) {
    if (auto* line = shown->transform().find("Text_Dialog"))
      if (auto* text = line->gameObject().getComponent<engine::Text>()) text->text = dialog;
    shown->setActive(true);
  }
  ADShowReward("Reward");
}

void AdEmpty::Btn_Yes() {
  // Time stands still from here until ReceiveRewardFromAndroid sets the scale back to 1.
  world().time().setTimeScale(0.0f);
  hide(RewardDialog());
  ADShowReward("Reward");
}

void AdEmpty::Btn_No() { hide(RewardDialog()); }

void AdEmpty::Btn_YesLoop() {
  world().time().setTimeScale(0.0f);
  hide(LoopDialog());
  // As in the one-argument ShowRewardPanel, an empty action displaces an older one before the
  // request is made.
  bridge().onReward = OwnedAction([] {});
  ADShowReward("Reward");
}

// Declining the loop offer leads to an interstitial, which ADShowChaPing turns into a native
// advert on OPPO.
void AdEmpty::Btn_NoLoop() {
  hide(LoopDialog());
  ADShowChaPing();
}

engine::Routine AdEmpty::Loading(engine::Handle<engine::GameObject> LoadingPanle) {
  if (!LoadingPanle) co_return;
  LoadingPanle->setActive(true);
  // Real seconds keep the wait running even while the time scale is 0.
  co_await engine::waitRealSeconds(4.0);
  // Tested again because the panel may have been destroyed during the wait, for instance by a
  // scene change.
  if (LoadingPanle) LoadingPanle->setActive(false);
}

void AdEmpty::LoadingNamed(const std::string& objectPath) {
  engine::Transform* found = transform().find(objectPath);
  // An object below the bridge is preferred; the whole world is searched only when none is found
  // there.
  engine::GameObject* panel = found ? &found->gameObject() : world().find(objectPath);
  if (panel) Loading(engine::Handle<engine::GameObject>(panel));
}

// ---- dialog lookup ----

engine::GameObject* AdEmpty::findCanvas() {
  // The bridge outlives scenes but a canvas found by tag may not, so a handle that has gone empty
  // leads to a new search.
  if (canvas) return canvas.get();
  if (auto* child = transform().find("CustomCanvas")) canvas = engine::Handle<engine::GameObject>(&child->gameObject());
  else canvas = engine::Handle<engine::GameObject>(world().findWithTag("CustomCanvas"));
  return canvas.get();
}

engine::GameObject* AdEmpty::dialog(engine::Handle<engine::GameObject>& cache, const char* path,
                                    void (AdEmpty::*yes)(), void (AdEmpty::*no)()) {
  // Returning early also keeps the handlers from being added twice. A failed lookup is not cached,
  // so the next call tries again.
  if (cache) return cache.get();
  engine::GameObject* holder = findCanvas();
  if (!holder) return nullptr;
  engine::Transform* found = holder->transform().find(path);
  if (!found) return nullptr;
  cache = engine::Handle<engine::GameObject>(&found->gameObject());
  const engine::Handle<AdEmpty> self(this);
  auto attach = [&](const char* name, void (AdEmpty::*handler)()) {
    engine::Transform* child = found->find(name);
    auto* button = child ? child->gameObject().getComponent<engine::Button>() : nullptr;
    if (!button) return;
    // The listener outlives this call, so it copies the handle and the method pointer; a press
    // after the bridge is gone does nothing.
    button->onClick.addListener([self, handler] {
      if (AdEmpty* live = self.get()) (live->*handler)();
    });
  };
  attach("Button_Yes", yes);
  attach("Button_No", no);
  return cache.get();
}

engine::GameObject* AdEmpty::RewardDialog() {
  return dialog(rewardDialog, "Panel/RewardDialog", &AdEmpty::Btn_Yes, &AdEmpty::Btn_No);
}

engine::GameObject* AdEmpty::LoopDialog() {
  return dialog(loopDialog, "Panel/LoopDialog", &AdEmpty::Btn_YesLoop, &AdEmpty::Btn_NoLoop);
}

void AdEmpty::hide(engine::GameObject* dialog) {
  if (dialog) dialog->setActive(false);
}

}  // namespace game
