#pragma once
// The few requests the menus, the HUD and the result board make of the publisher layer, in one place.
#include <functional>
#include <string>

namespace engine {
class Object;
class World;
}  // namespace engine

namespace game::publisher_calls {

/// `AdEmpty.Instance.ADShowNative(true)`; nothing while there is no bridge.
void showNative(engine::World& world);
/// `ReklamScript.InsterstitialGoster()`.
void interstitial(engine::World& world);
/// Gives the scene's reward chest `reward` (run only while `owner` lives) and `rewardText`, then asks it to
/// show itself after `delaySeconds`; the chest decides whether it is shown.
void offerChest(engine::World& world, const engine::Object& owner, std::function<void()> reward,
                const std::string& rewardText, float delaySeconds);
/// Opens the privacy information panel: the live panel when there is one, else through the host.
void showPrivacyPanel(engine::World& world);

}  // namespace game::publisher_calls
