/*
 * Decides when a campaign level is won or lost, and keeps its battle clock and the played-time
 * total. Awake clears the shared CampaignState and lists the bases; update then recounts what each
 * side holds, about once per checkPeriod, until there is a verdict. The verdict goes into
 * CampaignState, and ResultBoardState is told to slide the board in. The clock and the played-time
 * total are served each frame, before and after the verdict.
 */
#include "game/campaign/battlefield/gameManager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/StateHash.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/TextMesh.h"
#include "game/campaign/battlefield/baseManager.h"
#include "game/campaign/battlefield/troopMover.h"
#include "game/campaign/results/winPlane.h"

namespace game {

void gameManager::awake() {
  // The state belongs to the world and outlives a scene load, so without this reset a new level
  // would begin with the last one's verdict and statistics.
  CampaignState::of(world()).reset();
  world().addStateHashSource(*this, [this](engine::StateHasher& hash) {
    const CampaignState& status = CampaignState::of(world());
    hash.add(status.GameIsFinished);
    hash.add(status.winOrLose);
    hash.add(status.enemyLost);
    hash.add(status.outlanderLost);
    hash.addRounded(status.gameFinishTime);
    hash.add(status.unitDestroyed);
    hash.add(status.unitLost);
    hash.add(status.baseCaptured);
    hash.add(status.baseLost);
    hash.add(status.successfullRetreat);
    // The battle clock.
    hash.addRounded(time().timeSinceLevelLoad());
  });
  canMonitor = true;
  basesInTheScene.clear();
  for (engine::GameObject* base : world().findGameObjectsWithTag("Base")) basesInTheScene.emplace_back(base);
}

void gameManager::update() {
  CampaignState& status = CampaignState::of(world());
  if (status.GameIsFinished) {
    status.gameFinishTime = time().timeSinceLevelLoad();
  } else if (canMonitor) {
    // Closed before the wait begins, so the frames in between neither recount nor start another
    // wait; activateRecheck opens it again.
    canMonitor = false;
    activateRecheck();
    monitorGameStatus();
  }
  runGameClock();
  keepTimeTrack();
}

void gameManager::monitorGameStatus() {
  CampaignState& status = CampaignState::of(world());
  status.totalEnemyBase.clear();
  status.totalOutlanderBase.clear();
  status.totalPlayerBase.clear();
  status.enemyTroopsInMove.clear();
  status.outlanderTroopsInMove.clear();
  status.playerTroopsInMove.clear();
  // Sides are read afresh on each check, so a base that changed hands moves to its new owner's
  // list. Neutral bases enter no list.
  for (const auto& object : basesInTheScene) {
    baseManager* base = baseManager::of(object);
    if (!base) continue;
    switch (base->baseAlliance) {
      case baseManager::baseSide::captured: status.totalPlayerBase.push_back(object); break;
      case baseManager::baseSide::enemy: status.totalEnemyBase.push_back(object); break;
      case baseManager::baseSide::outlander: status.totalOutlanderBase.push_back(object); break;
      case baseManager::baseSide::neutral: break;
    }
  }
  for (engine::GameObject* convoy : world().findGameObjectsWithTag("Troop")) {
    troopMover* mover = convoy->getComponent<troopMover>();
    if (!mover) continue;
    switch (mover->troopAlliance) {
      case troopMover::troopSide::player: status.playerTroopsInMove.emplace_back(convoy); break;
      case troopMover::troopSide::enemy: status.enemyTroopsInMove.emplace_back(convoy); break;
      case troopMover::troopSide::outlander: status.outlanderTroopsInMove.emplace_back(convoy); break;
    }
  }
  // A side without bases stays in the match while it still has a convoy on the map.
  const bool player = !status.totalPlayerBase.empty() || !status.playerTroopsInMove.empty();
  const bool enemy = !status.totalEnemyBase.empty() || !status.enemyTroopsInMove.empty();
  const bool outlander = !status.totalOutlanderBase.empty() || !status.outlanderTroopsInMove.empty();
  bool decided = false;
  // Tested first, so if the player and both rivals are gone at the same check, the result is WIN.
  if (!enemy && !outlander) {
    status.winOrLose = "WIN";
    decided = true;
  } else if (!player) {
    status.winOrLose = "LOSE";
    decided = true;
  } else if (enemy && !outlander) {
    status.outlanderLost = true;
  } else if (outlander && !enemy) {
    status.enemyLost = true;
  }
  if (decided) {
    status.GameIsFinished = true;
    status.gameFinishTime = time().timeSinceLevelLoad();
    ResultBoardState::of(world()).isActiveToSlideIn = true;
  }
}

std::string gameManager::clockText(float restSeconds) {
  // Rounding up comes before the split, so it can carry into the minutes: 59.2 becomes 60 and
  // shows "01 : 00". Hours are not split off, so 3600 shows "60 : 00".
  const float rounded = std::ceil(restSeconds);
  const int total = static_cast<int>(rounded);
  char text[32];
  std::snprintf(text, sizeof text, "%02d : %02d", total / 60, total % 60);
  return text;
}

void gameManager::runGameClock() {
  const CampaignState& status = CampaignState::of(world());
  _restSeconds = status.GameIsFinished ? status.gameFinishTime : time().timeSinceLevelLoad();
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
  // Called each frame, but the flag lets a save through about once in ten seconds. Each save adds
  // just the time since the previous one, so saves at 20 and 30 seconds of level time add 10 at
  // the second.
  if (!save) co_return;
  save = false;
  prefs().setFloat("totalGameplayTime", prefs().getFloat("totalGameplayTime") + (now - lastSaveTime));
  lastSaveTime = now;
  co_await engine::waitSeconds(10.0);
  save = true;
}

}  // namespace game
