#pragma once
// What a headless field-battle run adds to the application: the autoplayer (--autoplay), the stop shortly
// after the battle is decided (--until-decided) and the report lines of the battle.
#include <ostream>

namespace engine {
class World;
}

namespace game {

void registerFieldRun();
/// The "report: key=value" lines of a field battle (nothing outside one).
void writeFieldReport(engine::World& world, std::ostream& out);

}  // namespace game
