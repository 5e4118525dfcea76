#pragma once
// What a headless campaign run adds to the application: the autoplayer (--autoplay), the stop one second
// after the result board has stored the decided level (--until-decided) and the report lines of the level's
// outcome, with the moment it was decided (decidedAt, seconds since the level loaded).
#include <ostream>

namespace engine {
class World;
}

namespace game {

void registerCampaignRun();
/// The "report: key=value" lines of a campaign level (nothing outside one).
void writeCampaignReport(engine::World& world, std::ostream& out);

}  // namespace game
