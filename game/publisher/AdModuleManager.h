#pragma once
// The reward chest's manager: offers the chest panel that suits the screen orientation, limited by the
// host's advert switch, an only-once option (saved) and a cool-down (physics time, not saved), and hands
// the panels the reward the calling scene gives. Each scene that offers the chest carries its own.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/render/QualitySettings.h"
#include "game/publisher/OwnedAction.h"

namespace game {
class ADButton;
}

namespace Orvo::AdModule {

class ChestPanel;

class AdModuleManager final : public engine::Behaviour {
 public:
  /// The registered manager, or a bare one (default settings, no panels) made and registered in `world`.
  static AdModuleManager& Instance(engine::World& world);

  // Level data.
  /// Offer the chest 3 s after the scene starts.
  bool showChestOnGameStart = false;
  /// Show the chest at most once per installation (key "HasBeenShowChestPanel").
  bool showChestOnlyOnce = false;
  bool showChestHaveCD = false;
  /// Seconds of physics time between two showings.
  float showChestCD = 300.0f;
  /// Show the chest only while the host reports adverts enabled.
  bool activeByEnableAD = false;
  engine::Handle<ChestPanel> chestPanel_H;
  engine::Handle<ChestPanel> chestPanel_V;
  /// Used in place of the host's values when the game runs without a host.
  bool debugAdTag = false;
  engine::ScreenOrientation debugScreenOrientation = engine::ScreenOrientation::Unknown;

  // Runtime state.
  /// Adverts enabled, as the host reports it (field "EnableAD", or SetEnableAD).
  bool EnableAD = false;
  /// The panel chosen for the current showing.
  engine::Handle<ChestPanel> currentChestPanel;
  /// Seconds of cool-down left.
  float chestCDTimer = 0.0f;

  void awake() override;
  void start() override;
  void fixedUpdate() override;

  /// Offers the chest now.
  void ShowChestPanel();
  /// Offers the chest after `delayTime` seconds of game time (the limits are tested now, not then).
  void ShowChestPanel(float delayTime);
  /// Hides the current panel after the number of seconds in `para` (at once when it is no number).
  void HideChestPanel(const std::string& para);
  /// Adverts enabled when `value` reads "true" in any case.
  void SetEnableAD(const std::string& value);
  /// The next opening of the chest runs `action` and shows `rewardText`.
  void AddChestPanelReward(game::OwnedAction action, const std::string& rewardText);
  /// The next opening unlocks the first button of the row whose object is still active.
  void AddChestPanelReward(const std::vector<engine::Handle<game::ADButton>>& ADButtons, const std::string& rewardText);
  /// The device's orientation; debugScreenOrientation without a host.
  engine::ScreenOrientation ScreenOrientation() const;

 private:
  /// The limits allow a showing.
  bool gateOpen() const;
  void showNow();
  ChestPanel* panelForOrientation() const;
  engine::Routine showAfter(float delayTime);
  engine::Routine hideAfter(float seconds);
};

/// The world's registered reward-chest manager; none until one wakes (see AdModuleManager::Instance).
struct AdModuleManagerState : engine::WorldState {
  static AdModuleManagerState& of(engine::World& world) { return world.state<AdModuleManagerState>(); }

  engine::Handle<AdModuleManager> instance;
};

}  // namespace Orvo::AdModule
