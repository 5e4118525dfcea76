#include "game/menus/PublisherCalls.h"

namespace game::publisher_calls {

void showNative(engine::World& world) { (void)world; }

void interstitial(engine::World& world) { (void)world; }

void offerChest(engine::World& world, std::function<void()> reward, const std::string& rewardText, float delaySeconds) {
  (void)world;
  (void)reward;
  (void)rewardText;
  (void)delaySeconds;
}

void showPrivacyPanel(engine::World& world) { (void)world; }

}  // namespace game::publisher_calls
