#pragma once
// The match status of a campaign level: who has won, the battle clock, the played-time total, and the
// statistics the arrival step fills in and the result board turns into rewards.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace game {

/// The campaign's match status and statistics, one per world: reset when a level's gameManager is
/// created, kept across the scene load that follows so the result board and menus can read them.
struct CampaignState : engine::WorldState {
  static CampaignState& of(engine::World& world) { return world.state<CampaignState>(); }

  std::vector<engine::Handle<engine::GameObject>> totalEnemyBase;
  std::vector<engine::Handle<engine::GameObject>> totalOutlanderBase;
  std::vector<engine::Handle<engine::GameObject>> totalPlayerBase;
  std::vector<engine::Handle<engine::GameObject>> enemyTroopsInMove;
  std::vector<engine::Handle<engine::GameObject>> outlanderTroopsInMove;
  std::vector<engine::Handle<engine::GameObject>> playerTroopsInMove;
  bool GameIsFinished = false;
  std::string winOrLose = "LOSE";
  bool enemyLost = false;
  bool outlanderLost = false;
  bool isCampaign = true;
  /// Game seconds since the level was loaded, at the decision and every frame after it.
  float gameFinishTime = 0.0f;
  int unitLost = 0;
  int unitDestroyed = 0;
  int baseCaptured = 0;
  int baseLost = 0;
  int bonusUsed = 0;
  int successfullRetreat = 0;

  /// The level-start values of every field.
  void reset() { *this = CampaignState{}; }
};

class gameManager final : public engine::Behaviour {
 public:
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
};

}  // namespace game
