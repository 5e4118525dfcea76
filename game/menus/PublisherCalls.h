#pragma once
// The few requests the menus, the HUD and the result board make of the publisher layer, in one place.
#include <functional>
#include <string>

namespace engine {
class World;
}

namespace game::publisher_calls {

/// `AdEmpty.Instance.ADShowNative(true)`; nothing without a bridge.
void showNative(engine::World& world);
/// `ReklamScript.InsterstitialGoster()` (a no-op of the legacy advert component).
void interstitial(engine::World& world);
/// Gives the reward chest its reward action and text, then asks it to show itself after `delaySeconds`.
void offerChest(engine::World& world, std::function<void()> reward, const std::string& rewardText, float delaySeconds);
/// Opens the privacy information panel.
void showPrivacyPanel(engine::World& world);

}  // namespace game::publisher_calls
