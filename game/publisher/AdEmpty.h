#pragma once
// The bridge to the host application: every advert, rewarded video and privacy page the game asks for
// goes through the one live AdEmpty to the host by method name; the host answers by calling
// ReceiveRewardFromAndroid, SetAdTagToTrue and ShowLoopDialog on the bridge's scene object. The bridge
// survives scene loads; a later copy removes itself. Its confirmation dialogs live under its child
// "CustomCanvas" ("Panel/RewardDialog" with "Text_Dialog", "Panel/LoopDialog", each with "Button_Yes" and
// "Button_No").
#include <array>
#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "game/publisher/OwnedAction.h"

namespace game {

class AdEmpty final : public engine::Behaviour {
 public:
  /// Phone-maker channel, as the host reports it.
  enum class platformName { VIVO = 0, MI = 1, OPPO = 2 };

  /// The channel of `world`'s bridge (see AdEmptyState::platform).
  static platformName CurrentPlatform(engine::World& world);

  // Level data.
  /// Erase the whole saved-settings store when this object is created (before the duplicate test).
  bool deleteSavedSettings = false;
  /// Not read by the game.
  platformName testPlatform = platformName::VIVO;
  /// Not read by the game.
  engine::Handle<engine::GameObject> Loading1;
  engine::Handle<engine::GameObject> Loading2;
  /// Seconds; not read by the game.
  float delayShowTime = 300.0f;
  float loopShowTime = 30.0f;

  // Runtime state.
  /// True once the host declared that real adverts are available; while false, rewards come at once.
  bool AdTag = false;
  /// Found on first use (see the top of this file).
  engine::Handle<engine::GameObject> loopDialog;
  engine::Handle<engine::GameObject> rewardDialog;
  engine::Handle<engine::GameObject> canvas;
  /// What a completed rewarded video grants; set by each request, cleared by a success.
  OwnedAction onReward;
  /// Told after every rewarded-video result, success or not.
  OwnedCallbacks RewardVideoEndCallback;

  void awake() override;
  void start() override;
  void onDestroy() override;

  // Called by the host.
  /// The result of a rewarded video: only "Reward" is a success.
  void ReceiveRewardFromAndroid(const std::string& rewardIndex);
  void SetAdTagToTrue();
  /// Offers the looping reward dialog, except in the first scene of the build.
  void ShowLoopDialog();

  // Adverts. The _Static twins call the host of `world` directly.
  void ADShowKaiPing();
  static void ADShowKaiPing_Static(engine::World& world);
  void ADShowBanner();
  static void ADShowBanner_Static(engine::World& world);
  /// A rewarded video for `award`; without AdTag the result "award" is handled at once.
  void ADShowReward(const std::string& award);
  /// Native advert; off the MI channel only when `apply` is true.
  void ADShowNative(bool apply);
  static void ADShowNative_Static(engine::World& world);
  void ADShowNative_IntervalTime();
  static void ADShowNative_IntervalTime_Static(engine::World& world);
  void ADShowNative_IntervalNumber();
  static void ADShowNative_IntervalNumber_Static(engine::World& world);
  /// Interstitial advert; a native one on OPPO.
  void ADShowChaPing();
  static void ADShowChaPing_Static(engine::World& world);
  void ADShowQuit();
  static void ADShowQuit_Static(engine::World& world);
  void ADShowMoreExciting();
  static void ADShowMoreExciting_Static(engine::World& world);
  void ADShowMobileType();
  static void ADShowMobileType_Static(engine::World& world);
  /// The privacy-policy page.
  void YinSiZhengCe();
  static void YinSiZhengCe_Static(engine::World& world);
  void OpenAD();
  void CloseAD();
  void SignoutOnlyAccount();
  void Btn_EnableShowBanner();
  void Btn_DisableShowBanner();
  void Btn_CloseNativeAd();

  // Rewarded videos with confirmation.
  /// Asks with `dialog` before the video (straight to the video when `dialog` is empty or without
  /// AdTag); `action` runs when the video pays.
  void ShowRewardPanel(const std::string& dialog, OwnedAction action);
  /// Shows the reward dialog with `dialog` and requests a video at once; the video grants nothing.
  void ShowRewardPanel(const std::string& dialog);
  void Btn_Yes();
  void Btn_No();
  void Btn_YesLoop();
  void Btn_NoLoop();

  /// Shows `LoadingPanle` for 4 seconds of real time.
  engine::Routine Loading(engine::Handle<engine::GameObject> LoadingPanle);
  /// The same for the object at a path of names (for buttons in level data).
  void LoadingNamed(const std::string& objectPath);

 private:
  AdEmpty& bridge();
  engine::GameObject* findCanvas();
  /// A dialog under the canvas, found and given its button handlers on first use.
  engine::GameObject* dialog(engine::Handle<engine::GameObject>& cache, const char* path, void (AdEmpty::*yes)(),
                             void (AdEmpty::*no)());
  engine::GameObject* RewardDialog();
  engine::GameObject* LoopDialog();
  static void hide(engine::GameObject* dialog);

  int sceneLoadedListener_ = 0;
};

/// The world's live bridge and its channel.
struct AdEmptyState : engine::WorldState {
  static AdEmptyState& of(engine::World& world) { return world.state<AdEmptyState>(); }

  /// The live bridge; none before the first bridge wakes.
  engine::Handle<AdEmpty> Instance;
  /// Set once, when a bridge becomes the instance; VIVO unless the host says otherwise.
  AdEmpty::platformName platform = AdEmpty::platformName::VIVO;
};

constexpr auto enumEntries(AdEmpty::platformName) {
  return std::array{std::pair{"VIVO", AdEmpty::platformName::VIVO}, std::pair{"MI", AdEmpty::platformName::MI},
                    std::pair{"OPPO", AdEmpty::platformName::OPPO}};
}

}  // namespace game
