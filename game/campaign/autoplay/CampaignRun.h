#pragma once
// What a headless campaign run adds to the application: the autoplayer (--autoplay), the stop one second
// after the level is decided (--until-decided) and the report lines of the level's outcome.
#include <ostream>

namespace engine {
class World;
}

namespace game {

void registerCampaignRun();
/// The "report: key=value" lines of a campaign level (nothing outside one).
void writeCampaignReport(engine::World& world, std::ostream& out);

}  // namespace game
