/*
 * Passes requests on to the publisher classes, looking up the current instance at each call where
 * one is needed, so that callers hold no pointer to them.
 */
#include "game/menus/PublisherCalls.h"

#include "game/publisher/AdEmpty.h"
#include "game/publisher/AdModuleManager.h"
#include "game/publisher/ExtraInfoModule.h"
#include "game/publisher/ReklamScript.h"

namespace game::publisher_calls {

void showNative(engine::World& world) {
  (void)world;
  if (AdEmpty* bridge = AdEmptyState::of(world).Instance.get()) bridge->ADShowNative(true);
}

void interstitial(engine::World& world) {
  (void)world;
  ReklamScript::InsterstitialGoster();
}

void offerChest(engine::World& world, const engine::Object& owner, std::function<void()> reward,
                const std::string& rewardText, float delaySeconds) {
  Orvo::AdModule::AdModuleManager& chest = Orvo::AdModule::AdModuleManager::Instance(world);
  // The reward goes in before the chest is asked to show itself, so even with no delay the panel
  // has something to give. OwnedAction ties the callback to the owner's life.
  chest.AddChestPanelReward(OwnedAction(owner, std::move(reward)), rewardText);
  chest.ShowChestPanel(delaySeconds);
}

void showPrivacyPanel(engine::World& world) {
  if (ExtraInfoModule* panel = ExtraInfoModule::Instance(world)) panel->ShowExtraInfoPanel();
  else AdEmpty::YinSiZhengCe_Static(world);
}

}  // namespace game::publisher_calls
