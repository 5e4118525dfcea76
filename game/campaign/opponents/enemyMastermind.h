#pragma once
// The enemy's computer commander. Every checkPeriod seconds it recounts the bases, may call in an aerial
// backup wave, then sends one convoy from its most populous base to a neighbour sized from both garrisons.
#include <vector>

#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/campaign/opponents/CommanderPlan.h"

namespace game {

/// The enemy commander's base lists, shared by every enemy commander of a world and kept across scenes.
struct EnemyCommanderState : engine::WorldState {
  static EnemyCommanderState& of(engine::World& world) { return world.state<EnemyCommanderState>(); }

  BaseList totalBasesInTheScene;
  BaseList totalNeutralBase;
  BaseList totalPlayerBase;
  BaseList totalEnemyBase;
  BaseList totalOutlanderBase;
};

class enemyMastermind final : public CommanderPlan {
 public:

  // Level data.
  engine::TemplateRef troops;
  /// Marker placed under the base a backup wave flies to.
  engine::TemplateRef waveCircle;
  engine::TemplateRef sirenPlane;
  bool canCheckGameStatus = false;
  /// Seconds of game time between steps.
  float checkPeriod = 5.0f;
  /// Chance that the source is drawn at random instead of being the most populous base.
  float chanceForWildSelection = 0.1f;
  bool useNewWave = false;
  /// Seconds after the level was loaded before the first backup wave may be sent.
  int newWaveStartSleep = 60;
  bool waveSendCooldown = true;
  int waveSendCooldownDelay = 20;
  /// The endless wave counter starts from it; the commander itself never reads it.
  int numberOfWaves = 1;
  std::vector<int> wavesPower;
  std::vector<bool> wavesSendFlag;
  /// Sum of the enemy garrisons (counted only while useNewWave is on).
  int totalUnitInAllBases = 0;

  void awake() override;
  void start() override;
  void update() override;

  void getGameStatus();
  void sendWave();
  engine::Routine activateWaveCooldown();
  engine::Routine createWave(int waveID);
  void checkForPossibleMoves();
  void attackOrder(int _attackPower);
  engine::Routine activateRecheck();
  void fullDebug();

 protected:
  const BaseList& basesOfLevel() const override { return lists().totalBasesInTheScene; }

 private:
  EnemyCommanderState& lists() const { return EnemyCommanderState::of(world()); }
  engine::Routine wakeUp();
};

}  // namespace game
