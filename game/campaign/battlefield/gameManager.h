#pragma once
// The match status of a campaign level: who has won, the battle clock, the played-time total, and the
// class-wide statistics the arrival step fills in and the result board turns into rewards.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace game {

class gameManager final : public engine::Behaviour {
 public:
  // Class-wide match state, reset when a level's gameManager is created.
  static std::vector<engine::Handle<engine::GameObject>> totalEnemyBase;
  static std::vector<engine::Handle<engine::GameObject>> totalOutlanderBase;
  static std::vector<engine::Handle<engine::GameObject>> totalPlayerBase;
  static std::vector<engine::Handle<engine::GameObject>> enemyTroopsInMove;
  static std::vector<engine::Handle<engine::GameObject>> outlanderTroopsInMove;
  static std::vector<engine::Handle<engine::GameObject>> playerTroopsInMove;
  static bool GameIsFinished;
  static std::string winOrLose;
  static bool enemyLost;
  static bool outlanderLost;
  static bool isCampaign;
  /// Game seconds since the level was loaded, at the decision and every frame after it.
  static float gameFinishTime;
  static int unitLost;
  static int unitDestroyed;
  static int baseCaptured;
  static int baseLost;
  static int bonusUsed;
  static int successfullRetreat;

  bool canMonitor = false;
  /// Seconds of game time between status checks.
  float checkPeriod = 1.0f;
  std::vector<engine::Handle<engine::GameObject>> basesInTheScene;
  float _restSeconds = 0.0f;
  float roundedRestSeconds = 0.0f;
  float displaySeconds = 0.0f;
  float displayMinutes = 0.0f;
  std::string finalTimeOut;
  /// Text mesh that shows the clock.
  engine::Handle<engine::GameObject> GUIClockText;
  bool save = true;
  float totalGameTimePassed = 0.0f;
  float lastSaveTime = 0.0f;

  void awake() override;
  void update() override;

  void monitorGameStatus();
  void runGameClock();
  engine::Routine activateRecheck();
  engine::Routine keepTimeTrack();

  /// The clock text of a time in seconds: "MM : SS" of the time rounded up to whole seconds.
  static std::string clockText(float restSeconds);
  /// The level-start values of every class-wide field.
  static void resetClassState();
};

}  // namespace game
