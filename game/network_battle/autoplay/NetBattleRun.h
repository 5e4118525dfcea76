#pragma once
// What a networked run adds to the application: the autoplayer of the local player's side (--autoplay),
// real-time pacing of a headless program while it is connected (its partner runs in real time too), the
// stop a second after the match has ended here, and the report lines of the match.
#include <ostream>

namespace engine {
class World;
}

namespace game {

void registerNetBattleRun();
/// The server is about to stop at the end of the match: where its soldiers stand goes into the report.
void noteMatchStopping(engine::World& world);
/// The "report: key=value" lines of a networked run (nothing when this world never took a role).
void writeNetBattleReport(engine::World& world, std::ostream& out);

}  // namespace game
