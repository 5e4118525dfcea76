#include "game/campaign/autoplay/CampaignRun.h"

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "game/campaign/FloatText.h"
#include "game/campaign/autoplay/CampaignAutoplayer.h"
#include "game/campaign/battlefield/gameManager.h"
#include "game/campaign/opponents/Difficulty.h"
#include "game/campaign/results/winPlane.h"

namespace game {

namespace {
// How this world's headless run ends.
struct CampaignRunState : engine::WorldState {
  static CampaignRunState& of(engine::World& world) { return world.state<CampaignRunState>(); }

  bool untilDecided = false;
  // Seconds since the level loaded at which it was decided; negative while it is not.
  double decidedAt = -1.0;
  // Game time at which the result board had stored the progress; negative until then.
  double storedAt = -1.0;
};
}  // namespace

void writeCampaignReport(engine::World& world, std::ostream& out) {
  if (!world.find("___SceneGraph")) return;
  const CampaignState& status = CampaignState::of(world);
  const CampaignRunState& run = CampaignRunState::of(world);
  out << "report: winOrLose=" << (status.GameIsFinished ? status.winOrLose : std::string("running")) << "\n";
  out << "report: gameFinishTime=" << floatText(status.gameFinishTime) << "\n";
  if (run.decidedAt >= 0.0) out << "report: decidedAt=" << floatText(static_cast<float>(run.decidedAt)) << "\n";
  out << "report: unitDestroyed=" << status.unitDestroyed << "\n";
  out << "report: unitLost=" << status.unitLost << "\n";
  out << "report: baseCaptured=" << status.baseCaptured << "\n";
  out << "report: baseLost=" << status.baseLost << "\n";
  out << "report: successfullRetreat=" << status.successfullRetreat << "\n";
  out << "report: difficulty=" << difficultyName(difficulty(world)) << "\n";
}

void registerCampaignRun() {
  engine::Application::addWorldHook([](engine::World& world, const engine::RunOptions& options) {
    CampaignRunState& run = CampaignRunState::of(world);
    run.untilDecided = options.untilDecided;
    run.decidedAt = run.storedAt = -1.0;
    if (const auto chosen = difficultyNamed(options.difficulty)) setDifficulty(world, *chosen);
    if (options.autoplay) world.addSystem<CampaignAutoplayer>(options.seed);
  });
  engine::Application::addStopCondition([](engine::World& world) {
    CampaignRunState& run = CampaignRunState::of(world);
    const CampaignState& status = CampaignState::of(world);
    if (!status.GameIsFinished || !world.find("___SceneGraph")) {
      run.decidedAt = run.storedAt = -1.0;
      return false;
    }
    // The match status holds the time of the decision in the frame it decides, then lets it run on.
    if (run.decidedAt < 0.0) run.decidedAt = status.gameFinishTime;
    if (!run.untilDecided) return false;
    // The run ends a second after the result board has saved the level, so what a player keeps is kept.
    const auto* board = world.findObjectOfType<winPlane>();
    const double now = world.time().time();
    if (board && !board->progressStored) return false;
    if (run.storedAt < 0.0) run.storedAt = now;
    return now >= run.storedAt + 1.0;
  });
  engine::Application::addReporter(writeCampaignReport);
}

}  // namespace game
