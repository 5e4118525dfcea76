/*
 * Plays one replay from start to exit code. With a display the session is handed to the viewer;
 * headless, it is stepped here until the end, the requested frame, a divergence or a front end
 * that asks to stop. The headless path then ends the run and prints a report.
 */
#include "game/campaign/replay/ReplayRun.h"

#include <iostream>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/campaign/replay/ReplayPlayer.h"
#include "game/campaign/replay/ReplayRecorder.h"
#include "game/campaign/replay/ReplaySession.h"
#include "game/campaign/replay/ReplayViewer.h"

namespace game {

namespace {
void printHash(const engine::RunOptions& options, engine::World& world, std::uint64_t frame) {
  // The test for a positive interval also keeps the modulo from dividing by zero. An interval of
  // 10 prints at frames 10, 20 and so on.
  if (options.hashEvery > 0 && frame % static_cast<std::uint64_t>(options.hashEvery) == 0)
    std::cout << "hash: frame=" << frame << " value=" << engine::Application::hashText(world.stateHash()) << "\n";
}
}  // namespace

int runReplay(const engine::RunOptions& options, std::shared_ptr<const Replay> replay, engine::FrontEnd& frontEndRef,
              bool* backToMenu) {
  engine::FrontEnd* frontEnd = &frontEndRef;
  if (backToMenu) *backToMenu = false;
  std::unique_ptr<ReplaySession> session;
  try {
    session = std::make_unique<ReplaySession>(replay, options, *frontEnd);
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << "\n";
    return 1;
  }
  if (!options.headless) return watchReplay(*session, *frontEnd, options, options.replayAt, backToMenu);
  // A negative replayAt means no limit, while 0 stops before the first frame.
  const std::uint64_t stopAt = options.replayAt >= 0 ? static_cast<std::uint64_t>(options.replayAt) : session->frameCount();
  while (!session->player().atEnd() && session->frame() < stopAt) {
    if (!frontEnd->pumpEvents(session->world())) break;
    if (!session->step()) break;
    frontEnd->present(session->world());
    printHash(options, session->world(), session->frame());
  }
  const ReplayPlayer& player = session->player();
  int code = 0;
  if (player.divergedAt()) {
    std::cout << "replay diverged at frame " << *player.divergedAt() << std::endl;
    // Differing builds are named because changed game code can by itself explain a mismatch.
    if (replay->build != replayBuild())
      std::cout << "replay: recorded by build " << replay->build << ", played by build " << replayBuild() << std::endl;
    code = kReplayDiverged;
  }
  engine::World& world = session->world();
  engine::Application::endRun(world);
  // Divergence is tested first, since a mismatch on the last frame also leaves the player at its
  // end. Stopping early without a mismatch reports stopped and still returns 0.
  std::cout << "report: replay=" << (player.divergedAt() ? "diverged" : player.atEnd() ? "matched" : "stopped")
            << " frames=" << player.frame() << "/" << player.frameCount()
            << " checkpoints=" << replay->checkpoints.size() << " level=" << replay->level << "\n";
  engine::Application::printReport(world, std::cout);
  return code;
}

}  // namespace game
