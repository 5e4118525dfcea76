#pragma once
// The field battle's requests of the publisher layer's ad bridge; nothing while the scene has no bridge.
#include <functional>
#include <string>

namespace engine {
class Object;
class World;
}  // namespace engine

namespace game {

/// The bridge's rewarded video with its dialog text; `reward` runs when the video was watched and
/// `owner` still lives.
void requestRewardVideo(engine::World& world, const engine::Object& owner, const std::string& dialog,
                        std::function<void()> reward);
/// The bridge's interstitial advert.
void requestInterstitial(engine::World& world);

}  // namespace game
