#pragma once
// What --check-assets asks of every campaign level: the objects the battlefield expects, one base per node
// number, and a route with waypoints for every move a ground base may order.
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game {

/// The problems of a loaded scene; none for a scene that is not a campaign level.
std::vector<std::string> checkCampaignScene(const std::string& sceneName, engine::World& world);
void registerCampaignSceneCheck();

}  // namespace game
