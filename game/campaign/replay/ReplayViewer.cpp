#include "game/campaign/replay/ReplayViewer.h"

#include <iostream>

namespace game {

int watchReplay(ReplaySession& session, engine::FrontEnd& frontEnd, const engine::RunOptions& options) {
  (void)options;
  while (frontEnd.pumpEvents(session.world())) {
    if (session.live()) session.stepLive(frontEnd.frameSeconds());
    else session.step();
    frontEnd.present(session.world());
  }
  return 0;
}

}  // namespace game
