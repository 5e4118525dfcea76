#include "game/field_battle/FieldAds.h"

#include "game/publisher/AdEmpty.h"

namespace game {

void requestRewardVideo(engine::World& world, const engine::Object& owner, const std::string& dialog,
                        std::function<void()> reward) {
  (void)world;
  if (AdEmpty::Instance) AdEmpty::Instance->ShowRewardPanel(dialog, OwnedAction(owner, std::move(reward)));
}

void requestInterstitial(engine::World& world) {
  (void)world;
  if (AdEmpty::Instance) AdEmpty::Instance->ADShowChaPing();
}

}  // namespace game
