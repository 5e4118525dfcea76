#pragma once
// What --check-assets asks of every campaign level: the objects the battlefield expects, one base per node
// number, capacities and fortifications in range, every base wholly in the camera's view, a route for every
// move a ground base may order whose waypoints a convoy at the driving height reaches and whose last one
// stands on the target base, and backup waves that match their flags. Each problem names the level, the
// base (by node and position) and the value.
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
