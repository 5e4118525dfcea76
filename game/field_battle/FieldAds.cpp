/*
 * Passes advert requests to the world's ad bridge. The reward is tied to its owner before it is
 * handed over, and without a bridge it is dropped without running.
 */
#include "game/field_battle/FieldAds.h"

#include "game/publisher/AdEmpty.h"

namespace game {

void requestRewardVideo(engine::World& world, const engine::Object& owner, const std::string& dialog,
                        std::function<void()> reward) {
  if (AdEmpty* bridge = AdEmptyState::of(world).Instance.get())
    bridge->ShowRewardPanel(dialog, OwnedAction(owner, std::move(reward)));
}

void requestInterstitial(engine::World& world) {
  if (AdEmpty* bridge = AdEmptyState::of(world).Instance.get()) bridge->ADShowChaPing();
}

}  // namespace game
