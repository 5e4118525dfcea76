/*
 * Drives the enemy side in timed steps: update passes while canCheckGameStatus is set, clears it,
 * starts the timer that sets it again, then recounts the bases, considers a backup wave and plans
 * one attack. wakeUp opens that gate the first time, two seconds after start. The base lists live
 * in the world's EnemyCommanderState, while source, neighbours and target are fields of this
 * commander. checkForPossibleMoves relies on the counts getGameStatus has just made, and needs
 * chooseSource to run before collectNeighbours.
 */
#include "game/campaign/opponents/enemyMastermind.h"

#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/campaign/battlefield/baseManager.h"
#include "game/campaign/battlefield/gameManager.h"
#include "game/campaign/battlefield/waveCircleManager.h"
#include "game/menus/MenusState.h"
#include "game/menus/endlessManager.h"

namespace game {

void enemyMastermind::awake() {
  BaseList& bases = lists().totalBasesInTheScene;
  // The shared state outlives a scene, so without this the list would still hold the bases of the
  // level played before.
  bases.clear();
  for (engine::GameObject* base : world().findGameObjectsWithTag("Base")) bases.emplace_back(base);
  getGameStatus();
}

void enemyMastermind::start() { wakeUp(); }

void enemyMastermind::update() {
  if (CampaignState::of(world()).GameIsFinished || !canCheckGameStatus) return;
  canCheckGameStatus = false;
  // The timer starts before the planning, so a step that finds no target or decides to wait is
  // still followed by another one.
  activateRecheck();
  getGameStatus();
  sendWave();
  checkForPossibleMoves();
}

engine::Routine enemyMastermind::wakeUp() {
  co_await engine::waitSeconds(2.0);
  canCheckGameStatus = true;
  clearMinimums();
  lists().totalNeutralBase.clear();
  lists().totalEnemyBase.clear();
  lists().totalOutlanderBase.clear();
  lists().totalPlayerBase.clear();
  choosedBaseForActionsNeighbours.clear();
  choosedBaseForActionsNeighboursPopulation.clear();
}

void enemyMastermind::getGameStatus() {
  EnemyCommanderState& l = lists();
  countBases(l.totalBasesInTheScene, l.totalNeutralBase, l.totalPlayerBase, l.totalEnemyBase, l.totalOutlanderBase);
  totalUnitInAllBases = 0;
  if (!useNewWave) return;
  // Convoys under way are not part of the sum: only the garrisons standing in enemy bases count.
  for (const auto& base : lists().totalEnemyBase) totalUnitInAllBases += garrisonOf(base);
}

void enemyMastermind::sendWave() {
  if (!useNewWave || time().timeSinceLevelLoad() < static_cast<float>(newWaveStartSleep) || !waveSendCooldown) return;
  const int e = static_cast<int>(lists().totalEnemyBase.size());
  // Half the player's bases, rounded down. With 5 player bases h is 2: 3 enemy bases hold the wave
  // back from 16 units on, 2 enemy bases from 21 on. With fewer than two enemy bases the wave is
  // not held back at all.
  const int h = static_cast<int>(lists().totalPlayerBase.size()) / 2;
  if (e >= 2 && ((e > h && totalUnitInAllBases > 15) || (e <= h && totalUnitInAllBases > 20))) {
    // Returning here leaves the cooldown untouched, so the wave is considered again at the next
    // step.
    engine::log::info("No need to send backup Wave");
    return;
  }
  engine::log::info("Send a Wave!");
  waveSendCooldown = false;
  activateWaveCooldown();
  // Spends the first flag that is still false and stops, so a call sends at most one wave and each
  // entry of wavesSendFlag stands for one wave. Once all are true nothing more is created.
  for (std::size_t i = 0; i < wavesSendFlag.size(); ++i) {
    if (wavesSendFlag[i]) continue;
    wavesSendFlag[i] = true;
    createWave(static_cast<int>(i));
    if (scenes().activeScene().name == "endless-01") MenusState::of(world()).remainingWave -= 1;
    break;
  }
}

engine::Routine enemyMastermind::activateWaveCooldown() {
  co_await engine::waitSeconds(waveSendCooldownDelay);
  waveSendCooldown = true;
}

engine::Routine enemyMastermind::createWave(int waveID) {
  engine::log::info("created backup enemy plane ID: " + std::to_string(waveID));
  const glm::quat none(1, 0, 0, 0);
  if (sirenPlane) world().instantiate(*sirenPlane, glm::vec3(0.0f, 1.0f, 0.0f), none);
  const auto bases = world().findGameObjectsWithTag("Base");
  if (bases.empty()) co_return;
  // Drawn from all bases whatever their side. It is held as a handle because the routine pauses
  // for two seconds and tests it again before using it.
  engine::Handle<engine::GameObject> target =
      bases[static_cast<std::size_t>(random().rangeExclusive(0, static_cast<int>(bases.size())))];
  engine::Handle<waveCircleManager> marker;
  if (waveCircle) {
    const engine::Transform& base = target->transform();
    engine::GameObject& circle = world().instantiate(*waveCircle, base.position(), none);
    circle.setName("waveCircle");
    // Places the marker slightly below and in front of the base's origin. The next step fits it to
    // the base's width and depth but keeps the marker's own height.
    circle.transform().setPosition(base.position() - glm::vec3(0.0f, 0.05f, 0.35f));
    circle.transform().setLocalScale(
        {base.localScale().x * 1.3f, circle.transform().localScale().y, base.localScale().z * 0.6f});
    marker = circle.getComponent<waveCircleManager>();
  }
  co_await engine::waitSeconds(2.0);
  if (!troops || !target) co_return;
  const float x = static_cast<float>(random().range(-10, 9));
  engine::GameObject& convoy = world().instantiate(*troops, glm::vec3(x, 0.0f, 8.0f), none);
  if (troopMover* mover = convoy.getComponent<troopMover>()) {
    mover->destination = &target->transform();
    mover->startPoint = &transform();
    mover->troopAlliance = troopMover::troopSide::enemy;
    // A wave without an entry in wavesPower flies with power 0 instead of reading past the end of
    // the list.
    mover->troopPower = waveID < static_cast<int>(wavesPower.size()) ? wavesPower[static_cast<std::size_t>(waveID)] : 0;
    mover->speed = 1.2f;
    mover->troopAppliance = troopMover::troopType::aerial;
  }
  convoy.setName("EnemyBackUpTroop_" + std::to_string(random().range(1, 10000)));
  // The marker exists two seconds before the convoy, so it can be given its convoy only now.
  if (marker) marker->target = &convoy;
}

// Picks a source, a target and a size, in that order, and leaves early when one of them cannot be
// settled.
void enemyMastermind::checkForPossibleMoves() {
  if (lists().totalEnemyBase.empty()) return;
  if (!chooseSource(lists().totalEnemyBase, chanceForWildSelection)) return;
  collectNeighbours();

  const float r = random().value();
  engine::GameObject* target = nullptr;
  // Neutral neighbours come first whatever r is. Otherwise r picks the player (0.4 and above) or
  // the outlanders (below 0.4), weakest base first. If the side drawn has no neighbour here, the
  // other is not tried: the choice falls to the most populous enemy neighbour, or to nothing.
  if (!neutralNeighbours.empty()) target = at(neutralNeighbours, minimumNeutralPopulation);
  else if (r >= 0.4f && !playerNeighbours.empty()) target = at(playerNeighbours, minimumPlayerPopulation);
  else if (r < 0.4f && !outlanderNeighbours.empty()) target = at(outlanderNeighbours, minimumOutlanderPopulation);
  else if (!enemyNeighbours.empty()) target = at(enemyNeighbours, findMaxInArray(enemyNeighboursPopulation));
  if (!target) return;
  destinationBaseToSalute = target;

  const int s = garrisonOf(choosedBaseForAction);
  const int d = garrisonOf(destinationBaseToSalute);
  float strength = 0.0f;
  // An own base is reinforced and an empty one taken with three quarters of the garrison. Testing
  // d for 0 here also keeps the division below from dividing by zero.
  if (baseManager::of(target)->baseAlliance == baseManager::baseSide::enemy || d == 0) {
    strength = static_cast<float>(s) * 0.75f;
  } else {
    // Whole-number ratio of the garrisons; the stronger the source, the smaller the share it
    // sends. 45 against 10 gives q = 4 and sends 18 to 30, 30 against 10 gives q = 3 and sends 20
    // to 23, 15 against 10 gives q = 1 and sends 11.
    const int q = s / d;
    if (q >= 4) {
      strength = static_cast<float>(s) / random().range(1.5f, 2.5f);
    } else if (q == 2 || q == 3) {
      strength = static_cast<float>(s) / random().range(1.3f, 1.5f);
    } else if (q == 1) {
      // With q = 0 the source is the weaker one: about three times in ten it attacks with nine
      // tenths of its garrison, otherwise it waits.
      strength = static_cast<float>(s) * 0.75f;
    } else if (random().value() < 0.3f) {
      strength = static_cast<float>(s) * 0.9f;
    } else {
      engine::log::info("I WANT TO WAIT ANOTHER TURN, for a better oppertunity ;)");
      return;
    }
  }
  attackOrder(sizedForDifficulty(engine::maths::toIntTowardZero(strength), s));
}

void enemyMastermind::attackOrder(int _attackPower) {
  logAttack(_attackPower);
  // A size of 0, as from an empty source, is logged but sends no convoy.
  if (_attackPower == 0) return;
  launchConvoy(troops, _attackPower, troopMover::troopSide::enemy, "EnemyAerialTroop_", "EnemyGroundTroop_");
}

engine::Routine enemyMastermind::activateRecheck() {
  co_await engine::waitSeconds(checkPeriod);
  // Once the enemy has lost, the gate stays shut and no further step runs.
  if (!CampaignState::of(world()).enemyLost) canCheckGameStatus = true;
}

// Prints what the last step left in the fields, without recounting; an empty handle gives an empty
// name.
void enemyMastermind::fullDebug() {
  const std::string rule = "////*******************************************************////";
  engine::log::info(rule);
  engine::log::info("Enemy AI reporting for duty:");
  engine::log::info("Total Bases in the scene: " + std::to_string(lists().totalBasesInTheScene.size()));
  engine::log::info("Total Neutral Bases in the scene: " + std::to_string(lists().totalNeutralBase.size()));
  engine::log::info("Total Player Bases in the scene: " + std::to_string(lists().totalPlayerBase.size()));
  engine::log::info("Total Enemy Bases in the scene: " + std::to_string(lists().totalEnemyBase.size()));
  engine::log::info("Total Outlander Bases in the scene: " + std::to_string(lists().totalOutlanderBase.size()));
  engine::log::info("Selected base for action: " + (choosedBaseForAction ? choosedBaseForAction->name() : "") +
                    " And it has " + std::to_string(garrisonOf(choosedBaseForAction)) + " troop in it");
  engine::log::info("Selected base's Neighbours Are: ");
  for (const auto& neighbour : choosedBaseForActionsNeighbours) engine::log::info(neighbour ? neighbour->name() : "");
  for (int garrison : choosedBaseForActionsNeighboursPopulation) engine::log::info(std::to_string(garrison));
  engine::log::info("Minimums Are: " + minimumText(minimumNeutralPopulation) + " - " +
                    minimumText(minimumEnemyPopulation) + " - " + minimumText(minimumPlayerPopulation));
  engine::log::info("AND THE POOR DESTINATION IS: " +
                    (destinationBaseToSalute ? destinationBaseToSalute->name() : std::string()));
  engine::log::info(rule);
}

}  // namespace game
