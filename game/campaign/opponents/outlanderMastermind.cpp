/*
 * Drives the outlanders in timed steps: update closes the canCheckGameStatus gate, starts the
 * timer that reopens it, recounts the bases and plans one attack. The gate first opens three
 * seconds after start, in wakeUp. The base lists are members of this commander, filled by
 * getGameStatus and read by checkForPossibleMoves in the same step. The plan passes from source to
 * neighbours, target and size, and attackOrder turns it into a convoy.
 */
#include "game/campaign/opponents/outlanderMastermind.h"

#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/campaign/battlefield/baseManager.h"
#include "game/campaign/battlefield/gameManager.h"

namespace game {

void outlanderMastermind::awake() {
  // Deactivating the object does not leave this method: the list of bases is filled and counted
  // even in a level without outlanders.
  if (!outlanderIsInTheScene) gameObject().setActive(false);
  totalBasesInTheScene.clear();
  for (engine::GameObject* base : world().findGameObjectsWithTag("Base")) totalBasesInTheScene.emplace_back(base);
  getGameStatus();
}

void outlanderMastermind::start() { wakeUp(); }

void outlanderMastermind::update() {
  if (CampaignState::of(world()).GameIsFinished || !canCheckGameStatus) return;
  canCheckGameStatus = false;
  // Started ahead of the planning, which has several early returns; each of them still gets a next
  // step after checkPeriod.
  activateRecheck();
  getGameStatus();
  checkForPossibleMoves();
}

engine::Routine outlanderMastermind::wakeUp() {
  co_await engine::waitSeconds(3.0);
  // The clearing below runs without another wait, so it is finished before an update can see the
  // open gate.
  canCheckGameStatus = true;
  clearMinimums();
  totalNeutralBase.clear();
  totalEnemyBase.clear();
  totalOutlanderBase.clear();
  totalPlayerBase.clear();
  choosedBaseForActionsNeighbours.clear();
  choosedBaseForActionsNeighboursPopulation.clear();
}

void outlanderMastermind::getGameStatus() {
  countBases(totalBasesInTheScene, totalNeutralBase, totalPlayerBase, totalEnemyBase, totalOutlanderBase);
}

void outlanderMastermind::checkForPossibleMoves() {
  if (totalOutlanderBase.empty()) return;
  if (!chooseSource(totalOutlanderBase, chanceForWildSelection)) return;
  collectNeighbours();

  const float r = random().value();
  engine::GameObject* target = nullptr;
  // Neutral neighbours win regardless of r. Otherwise an even draw picks the enemy (0.5 and above)
  // or the player (below 0.5), weakest base first. When the side drawn has no neighbour here, the
  // choice falls to the most populous outlander neighbour, not to the other opponent.
  if (!neutralNeighbours.empty()) target = at(neutralNeighbours, minimumNeutralPopulation);
  else if (r >= 0.5f && !enemyNeighbours.empty()) target = at(enemyNeighbours, minimumEnemyPopulation);
  else if (r < 0.5f && !playerNeighbours.empty()) target = at(playerNeighbours, minimumPlayerPopulation);
  else if (!outlanderNeighbours.empty()) target = at(outlanderNeighbours, findMaxInArray(outlanderNeighboursPopulation));
  if (!target) return;
  destinationBaseToSalute = target;

  const int s = garrisonOf(choosedBaseForAction);
  const int d = garrisonOf(destinationBaseToSalute);
  int strength = 0;
  // Own bases and empty ones get the whole garrison as the chosen size. The test for 0 must stay
  // ahead of the division by d.
  if (baseManager::of(target)->baseAlliance == baseManager::baseSide::outlander || d == 0) {
    strength = s;
  } else {
    // Whole-number ratio of the garrisons. 41 against 10 gives q = 4 and sends 20; 30 against 10
    // gives q = 3 and sends 21, from 30 / 1.4 cut to a whole number; 15 against 10 gives q = 1 and
    // sends all 15.
    const int q = s / d;
    if (q >= 4) {
      strength = s / 2;
    } else if (q == 2 || q == 3) {
      strength = engine::maths::toIntTowardZero(static_cast<float>(s) / 1.4f);
    } else if (q == 1) {
      // Against a stronger target (q = 0) the whole garrison goes about three times in ten;
      // otherwise the step ends without an order.
      strength = s;
    } else if (random().value() < 0.3f) {
      strength = s;
    } else {
      engine::log::info("I WANT TO WAIT ANOTHER TURN, for a better oppertunity ;)");
      return;
    }
  }
  // The strength so far is the choice at full share; the difficulty's share is applied here, last.
  attackOrder(sizedForDifficulty(strength, s));
}

void outlanderMastermind::attackOrder(int _attackPower) {
  logAttack(_attackPower);
  // A size of 0 leaves a log line but no convoy.
  if (_attackPower == 0) return;
  launchConvoy(troops, _attackPower, troopMover::troopSide::outlander, "OutlanderAerialTroop_", "OutlanderGroundTroop_");
}

engine::Routine outlanderMastermind::activateRecheck() {
  co_await engine::waitSeconds(checkPeriod);
  // After the outlanders have lost, the gate is not reopened and the commander stops stepping.
  if (!CampaignState::of(world()).outlanderLost) canCheckGameStatus = true;
}

// Shows the fields as the last step left them and does not recount.
void outlanderMastermind::fullDebug() {
  const std::string rule = "////*******************************************************////";
  engine::log::info(rule);
  engine::log::info("Outlander AI reporting for duty:");
  engine::log::info("Total Bases in the scene: " + std::to_string(totalBasesInTheScene.size()));
  engine::log::info("Total Neutral Bases in the scene: " + std::to_string(totalNeutralBase.size()));
  engine::log::info("Total Player Bases in the scene: " + std::to_string(totalPlayerBase.size()));
  engine::log::info("Total Enemy Bases in the scene: " + std::to_string(totalEnemyBase.size()));
  engine::log::info("Total Outlander Bases in the scene: " + std::to_string(totalOutlanderBase.size()));
  engine::log::info("Base Selection for action: " + (choosedBaseForAction ? choosedBaseForAction->name() : "") +
                    " And it has " + std::to_string(garrisonOf(choosedBaseForAction)) + " troop in it");
  engine::log::info("SelectedBase's Neighbours Are: ");
  for (const auto& neighbour : choosedBaseForActionsNeighbours) engine::log::info(neighbour ? neighbour->name() : "");
  for (int garrison : choosedBaseForActionsNeighboursPopulation) engine::log::info(std::to_string(garrison));
  engine::log::info("Minimums Are: " + minimumText(minimumNeutralPopulation) + " - " +
                    minimumText(minimumEnemyPopulation) + " - " + minimumText(minimumPlayerPopulation) + " - " +
                    minimumText(minimumOutlanderPopulation));
  engine::log::info("AND THE POOR DESTINATION IS: " +
                    (destinationBaseToSalute ? destinationBaseToSalute->name() : std::string()));
}

}  // namespace game
