#include "game/campaign/autoplay/CampaignRun.h"

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "game/campaign/FloatText.h"
#include "game/campaign/autoplay/CampaignAutoplayer.h"
#include "game/campaign/battlefield/gameManager.h"

namespace game {

namespace {
bool untilDecided = false;
// Game time at which the level was first seen decided; negative while it is not.
double decidedAt = -1.0;
}  // namespace

void writeCampaignReport(engine::World& world, std::ostream& out) {
  if (!world.find("___SceneGraph")) return;
  out << "report: winOrLose=" << (gameManager::GameIsFinished ? gameManager::winOrLose : std::string("running")) << "\n";
  out << "report: gameFinishTime=" << floatText(gameManager::gameFinishTime) << "\n";
  out << "report: unitDestroyed=" << gameManager::unitDestroyed << "\n";
  out << "report: unitLost=" << gameManager::unitLost << "\n";
  out << "report: baseCaptured=" << gameManager::baseCaptured << "\n";
  out << "report: baseLost=" << gameManager::baseLost << "\n";
  out << "report: successfullRetreat=" << gameManager::successfullRetreat << "\n";
}

void registerCampaignRun() {
  engine::Application::addWorldHook([](engine::World& world, const engine::RunOptions& options) {
    untilDecided = options.untilDecided;
    decidedAt = -1.0;
    if (options.autoplay) world.addSystem<CampaignAutoplayer>(options.seed);
  });
  engine::Application::addStopCondition([](engine::World& world) {
    if (!untilDecided) return false;
    if (!gameManager::GameIsFinished) {
      decidedAt = -1.0;
      return false;
    }
    const double now = world.time().time();
    if (decidedAt < 0.0) decidedAt = now;
    return now >= decidedAt + 1.0;
  });
  engine::Application::addReporter(writeCampaignReport);
}

}  // namespace game
