#include "game/campaign/battlefield/gameManager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/TextMesh.h"
#include "game/campaign/battlefield/baseManager.h"
#include "game/campaign/battlefield/troopMover.h"
#include "game/campaign/results/winPlane.h"

namespace game {

std::vector<engine::Handle<engine::GameObject>> gameManager::totalEnemyBase;
std::vector<engine::Handle<engine::GameObject>> gameManager::totalOutlanderBase;
std::vector<engine::Handle<engine::GameObject>> gameManager::totalPlayerBase;
std::vector<engine::Handle<engine::GameObject>> gameManager::enemyTroopsInMove;
std::vector<engine::Handle<engine::GameObject>> gameManager::outlanderTroopsInMove;
std::vector<engine::Handle<engine::GameObject>> gameManager::playerTroopsInMove;
bool gameManager::GameIsFinished = false;
std::string gameManager::winOrLose = "LOSE";
bool gameManager::enemyLost = false;
bool gameManager::outlanderLost = false;
bool gameManager::isCampaign = true;
float gameManager::gameFinishTime = 0.0f;
int gameManager::unitLost = 0;
int gameManager::unitDestroyed = 0;
int gameManager::baseCaptured = 0;
int gameManager::baseLost = 0;
int gameManager::bonusUsed = 0;
int gameManager::successfullRetreat = 0;

void gameManager::awake() {
  resetClassState();
  canMonitor = true;
  basesInTheScene.clear();
  for (engine::GameObject* base : world().findGameObjectsWithTag("Base")) basesInTheScene.emplace_back(base);
}

void gameManager::update() {
  if (GameIsFinished) {
    gameFinishTime = time().timeSinceLevelLoad();
  } else if (canMonitor) {
    canMonitor = false;
    activateRecheck();
    monitorGameStatus();
  }
  runGameClock();
  keepTimeTrack();
}

void gameManager::monitorGameStatus() {
  totalEnemyBase.clear();
  totalOutlanderBase.clear();
  totalPlayerBase.clear();
  enemyTroopsInMove.clear();
  outlanderTroopsInMove.clear();
  playerTroopsInMove.clear();
  for (const auto& object : basesInTheScene) {
    baseManager* base = baseManager::of(object);
    if (!base) continue;
    switch (base->baseAlliance) {
      case baseManager::baseSide::captured: totalPlayerBase.push_back(object); break;
      case baseManager::baseSide::enemy: totalEnemyBase.push_back(object); break;
      case baseManager::baseSide::outlander: totalOutlanderBase.push_back(object); break;
      case baseManager::baseSide::neutral: break;
    }
  }
  for (engine::GameObject* convoy : world().findGameObjectsWithTag("Troop")) {
    troopMover* mover = convoy->getComponent<troopMover>();
    if (!mover) continue;
    switch (mover->troopAlliance) {
      case troopMover::troopSide::player: playerTroopsInMove.emplace_back(convoy); break;
      case troopMover::troopSide::enemy: enemyTroopsInMove.emplace_back(convoy); break;
      case troopMover::troopSide::outlander: outlanderTroopsInMove.emplace_back(convoy); break;
    }
  }
  const bool player = !totalPlayerBase.empty() || !playerTroopsInMove.empty();
  const bool enemy = !totalEnemyBase.empty() || !enemyTroopsInMove.empty();
  const bool outlander = !totalOutlanderBase.empty() || !outlanderTroopsInMove.empty();
  bool decided = false;
  if (!enemy && !outlander) {
    winOrLose = "WIN";
    decided = true;
  } else if (!player) {
    winOrLose = "LOSE";
    decided = true;
  } else if (enemy && !outlander) {
    outlanderLost = true;
  } else if (outlander && !enemy) {
    enemyLost = true;
  }
  if (decided) {
    GameIsFinished = true;
    gameFinishTime = time().timeSinceLevelLoad();
    winPlane::isActiveToSlideIn = true;
  }
}

std::string gameManager::clockText(float restSeconds) {
  const float rounded = std::ceil(restSeconds);
  const int total = static_cast<int>(rounded);
  char text[32];
  std::snprintf(text, sizeof text, "%02d : %02d", total / 60, total % 60);
  return text;
}

void gameManager::runGameClock() {
  _restSeconds = GameIsFinished ? gameFinishTime : time().timeSinceLevelLoad();
  roundedRestSeconds = std::ceil(_restSeconds);
  displaySeconds = std::fmod(roundedRestSeconds, 60.0f);
  displayMinutes = std::floor(roundedRestSeconds / 60.0f);
  finalTimeOut = clockText(_restSeconds);
  if (GUIClockText)
    if (auto* text = GUIClockText->getComponent<engine::TextMesh>()) text->text = finalTimeOut;
}

engine::Routine gameManager::activateRecheck() {
  co_await engine::waitSeconds(checkPeriod);
  canMonitor = true;
}

engine::Routine gameManager::keepTimeTrack() {
  const float now = time().timeSinceLevelLoad();
  totalGameTimePassed = now;
  if (!save) co_return;
  save = false;
  prefs().setFloat("totalGameplayTime", prefs().getFloat("totalGameplayTime") + (now - lastSaveTime));
  lastSaveTime = now;
  co_await engine::waitSeconds(10.0);
  save = true;
}

void gameManager::resetClassState() {
  GameIsFinished = false;
  winOrLose = "LOSE";
  enemyLost = false;
  outlanderLost = false;
  isCampaign = true;
  gameFinishTime = 0.0f;
  unitLost = 0;
  unitDestroyed = 0;
  baseCaptured = 0;
  baseLost = 0;
  bonusUsed = 0;
  successfullRetreat = 0;
  totalEnemyBase.clear();
  totalOutlanderBase.clear();
  totalPlayerBase.clear();
  enemyTroopsInMove.clear();
  outlanderTroopsInMove.clear();
  playerTroopsInMove.clear();
}

}  // namespace game
