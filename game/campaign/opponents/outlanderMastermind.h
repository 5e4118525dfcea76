#pragma once
// The outlanders' computer commander: the enemy commander's plan with its own lists, timings and sizing,
// and no backup waves. A level without outlanders leaves outlanderIsInTheScene off and the commander silent.
#include "engine/core/Template.h"
#include "game/campaign/opponents/CommanderPlan.h"

namespace game {

class outlanderMastermind final : public CommanderPlan {
 public:
  BaseList totalBasesInTheScene;
  BaseList totalNeutralBase;
  BaseList totalPlayerBase;
  BaseList totalEnemyBase;
  BaseList totalOutlanderBase;

  // Level data.
  engine::TemplateRef troops;
  bool canCheckGameStatus = false;
  /// Seconds of game time between steps.
  float checkPeriod = 4.0f;
  float chanceForWildSelection = 0.2f;
  /// The level has outlanders and the commander plays.
  bool outlanderIsInTheScene = false;

  void awake() override;
  void start() override;
  void update() override;

  void getGameStatus();
  void checkForPossibleMoves();
  void attackOrder(int _attackPower);
  engine::Routine activateRecheck();
  void fullDebug();

 protected:
  const BaseList& basesOfLevel() const override { return totalBasesInTheScene; }

 private:
  engine::Routine wakeUp();
};

}  // namespace game
