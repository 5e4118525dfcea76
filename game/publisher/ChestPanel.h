#pragma once
// One reward chest pop-up (landscape or portrait). The player taps the open button again and again: each
// tap raises the bar's target by 0.025, the target drains slowly between taps, and the bar follows it.
// Once a quarter is filled a rewarded video is requested (with adverts on); the end of any video drives
// the bar to full. A full bar opens the chest, runs the reward and shows the tip with the reward text.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/publisher/OwnedAction.h"

namespace Orvo::AdModule {

class ChestPanel final : public engine::Behaviour {
 public:
  // Level data.
  /// The chest animation; its playback speed follows the bar.
  engine::Handle<engine::Animator> chestAnim;
  /// Tapped to open the chest.
  engine::Handle<engine::Button> openChestButton;
  /// Closes the panel after the reward.
  engine::Handle<engine::Button> okButton;
  /// Fill amount 0 to 1: the opening progress.
  engine::Handle<engine::Image> progressBar;
  /// Shown after opening; its child "RewardText" shows the reward text.
  engine::Handle<engine::GameObject> TipRewardPanel;

  // Runtime state, reset each time the panel is shown.
  /// Where the bar is heading.
  float fillAmountTarget = 0.0f;
  /// Seconds since the last tap.
  float hitTimer = 0.0f;
  bool chestIsOpen = false;
  /// A video was requested in this showing.
  bool rewardVideoPlayed = false;
  /// Adverts are real: reaching a quarter asks for a video.
  bool adTag = false;
  /// Set by the manager: what opening the chest grants, and the text the tip shows.
  game::OwnedAction videoRewardAction;
  std::string rewardString;

  void onEnable() override;
  void fixedUpdate() override;

  /// A tap on the open button.
  void OpenChest();
  /// The ok button.
  void ClosePanel();
  /// The end of a rewarded video: the bar heads for full.
  void SetFillAmountTarget();

 private:
  engine::Routine showTip();
};

}  // namespace Orvo::AdModule
