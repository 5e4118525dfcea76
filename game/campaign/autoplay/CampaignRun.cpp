#include "game/campaign/autoplay/CampaignRun.h"

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "game/campaign/FloatText.h"
#include "game/campaign/autoplay/CampaignAutoplayer.h"
#include "game/campaign/battlefield/gameManager.h"
#include "game/campaign/results/winPlane.h"

namespace game {

namespace {
bool untilDecided = false;
// Seconds since the level loaded at which it was decided; negative while it is not.
double decidedAt = -1.0;
// Game time at which the result board had stored the progress; negative until then.
double storedAt = -1.0;
}  // namespace

void writeCampaignReport(engine::World& world, std::ostream& out) {
  if (!world.find("___SceneGraph")) return;
  out << "report: winOrLose=" << (gameManager::GameIsFinished ? gameManager::winOrLose : std::string("running")) << "\n";
  out << "report: gameFinishTime=" << floatText(gameManager::gameFinishTime) << "\n";
  if (decidedAt >= 0.0) out << "report: decidedAt=" << floatText(static_cast<float>(decidedAt)) << "\n";
  out << "report: unitDestroyed=" << gameManager::unitDestroyed << "\n";
  out << "report: unitLost=" << gameManager::unitLost << "\n";
  out << "report: baseCaptured=" << gameManager::baseCaptured << "\n";
  out << "report: baseLost=" << gameManager::baseLost << "\n";
  out << "report: successfullRetreat=" << gameManager::successfullRetreat << "\n";
}

void registerCampaignRun() {
  engine::Application::addWorldHook([](engine::World& world, const engine::RunOptions& options) {
    untilDecided = options.untilDecided;
    decidedAt = storedAt = -1.0;
    if (options.autoplay) world.addSystem<CampaignAutoplayer>(options.seed);
  });
  engine::Application::addStopCondition([](engine::World& world) {
    if (!gameManager::GameIsFinished || !world.find("___SceneGraph")) {
      decidedAt = storedAt = -1.0;
      return false;
    }
    // The match status holds the time of the decision in the frame it decides, then lets it run on.
    if (decidedAt < 0.0) decidedAt = gameManager::gameFinishTime;
    if (!untilDecided) return false;
    // The run ends a second after the result board has saved the level, so what a player keeps is kept.
    const auto* board = world.findObjectOfType<winPlane>();
    const double now = world.time().time();
    if (board && !board->progressStored) return false;
    if (storedAt < 0.0) storedAt = now;
    return now >= storedAt + 1.0;
  });
  engine::Application::addReporter(writeCampaignReport);
}

}  // namespace game
