/*
 * Gives a computer commander the steps of one attack. chooseSource picks the sending base and
 * copies its neighbour node numbers; collectNeighbours turns those into bases, sorted by side,
 * with the weakest of each side noted. The caller then sets destinationBaseToSalute and calls
 * launchConvoy, which creates the convoy and takes its troops from the source. The order matters,
 * since the steps share choosedBaseForAction and the neighbour lists, and collectNeighbours clears
 * the destination.
 */
#include "game/campaign/opponents/CommanderPlan.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/campaign/FloatText.h"
#include "game/campaign/battlefield/baseManager.h"
#include "game/campaign/battlefield/pathManager.h"

namespace game {

// Returns the value in x and its index in y. The first of equal values wins: {7, 3, 3} gives (3,
// 1). An empty list gives (1000000, -1), and the index -1 is what at() turns into no base.
glm::vec2 CommanderPlan::findMinInArray(const std::vector<int>& _populationArray) {
  int kept = 1000000;
  int keptIndex = -1;
  for (std::size_t i = 0; i < _populationArray.size(); ++i)
    if (_populationArray[i] < kept) {
      kept = _populationArray[i];
      keptIndex = static_cast<int>(i);
    }
  return {static_cast<float>(kept), static_cast<float>(keptIndex)};
}

// Returns value and index like findMinInArray, but the last of equal values wins: {5, 9, 9} gives
// (9, 2). Negative entries are passed over, and an empty list gives (0, -1).
glm::vec2 CommanderPlan::findMaxInArray(const std::vector<int>& _populationArray) {
  int kept = 0;
  int keptIndex = -1;
  for (std::size_t i = 0; i < _populationArray.size(); ++i)
    if (_populationArray[i] >= kept) {
      kept = _populationArray[i];
      keptIndex = static_cast<int>(i);
    }
  return {static_cast<float>(kept), static_cast<float>(keptIndex)};
}

engine::GameObject* CommanderPlan::findObjectFromNodeID(int _nodeID) const {
  engine::GameObject* found = nullptr;
  // The loop runs to the end, so if two bases share a node number the later one is returned.
  for (const auto& object : basesOfLevel())
    if (baseManager* base = baseManager::of(object); base && base->nodeID == _nodeID) found = object.get();
  return found;
}

engine::Transform* CommanderPlan::getPath(engine::GameObject* _end, engine::GameObject* _start) const {
  baseManager* source = baseManager::of(choosedBaseForAction);
  baseManager* start = baseManager::of(_start);
  baseManager* end = baseManager::of(_end);
  if (!source || !start || !end) return nullptr;
  engine::Transform* found = nullptr;
  // Only the routes of choosedBaseForAction are searched, whatever _start is, so a route is found
  // only if that base holds one between the two node numbers. The last match wins.
  for (const auto& route : source->pathsToNodesInReach) {
    if (!route) continue;
    const pathManager* path = route->getComponent<pathManager>();
    if (path && path->fromNodeID == start->nodeID && path->toNodeID == end->nodeID) found = &route->transform();
  }
  return found;
}

void CommanderPlan::countBases(const BaseList& bases, BaseList& neutral, BaseList& player, BaseList& enemy,
                               BaseList& outlander) {
  // The output lists are emptied first, so bases must not be one of them. Objects without a
  // baseManager end up in no list.
  neutral.clear();
  enemy.clear();
  outlander.clear();
  player.clear();
  for (const auto& object : bases) {
    baseManager* base = baseManager::of(object);
    if (!base) continue;
    switch (base->baseAlliance) {
      case baseManager::baseSide::neutral: neutral.push_back(object); break;
      case baseManager::baseSide::enemy: enemy.push_back(object); break;
      case baseManager::baseSide::outlander: outlander.push_back(object); break;
      case baseManager::baseSide::captured: player.push_back(object); break;
    }
  }
}

// Takes the base with the largest garrison, the later one on a tie, unless the wild draw replaces
// it with a random one. On false, choosedBaseForAction has already been overwritten, but the
// neighbour node numbers are still those of the earlier choice.
bool CommanderPlan::chooseSource(const BaseList& own, float chanceForWildSelection) {
  engine::Handle<engine::GameObject> source;
  int kept = 0;
  for (const auto& object : own) {
    const int garrison = garrisonOf(object);
    if (baseManager::of(object) && garrison >= kept) {
      kept = garrison;
      source = object;
    }
  }
  // The chance is drawn before the empty test, so one random number is used even when own is
  // empty; swapping the two would shift later draws.
  if (random().value() < chanceForWildSelection && !own.empty())
    source = own[static_cast<std::size_t>(random().rangeExclusive(0, static_cast<int>(own.size())))];
  choosedBaseForAction = source;
  baseManager* base = baseManager::of(source);
  if (!base) return false;
  choosedBaseForActionsNeighboursNodeID = base->nodesInReach;
  return true;
}

void CommanderPlan::collectNeighbours() {
  choosedBaseForActionsNeighbours.clear();
  choosedBaseForActionsNeighboursPopulation.clear();
  for (BaseList* list : {&neutralNeighbours, &playerNeighbours, &enemyNeighbours, &outlanderNeighbours}) list->clear();
  for (std::vector<int>* list : {&neutralNeighboursNodeID, &neutralNeighboursPopulation, &playerNeighboursNodeID,
                                 &playerNeighboursPopulation, &enemyNeighboursNodeID, &enemyNeighboursPopulation,
                                 &outlanderNeighboursNodeID, &outlanderNeighboursPopulation})
    list->clear();
  // A destination from an earlier plan is dropped here, so the new one has to be chosen after this
  // call.
  destinationBaseToSalute = nullptr;

  // Level data names a base for every node number; one that does not is left out of every list.
  for (int node : choosedBaseForActionsNeighboursNodeID)
    if (engine::GameObject* neighbour = findObjectFromNodeID(node)) choosedBaseForActionsNeighbours.emplace_back(neighbour);
  for (const auto& neighbour : choosedBaseForActionsNeighbours)
    choosedBaseForActionsNeighboursPopulation.push_back(garrisonOf(neighbour));

  for (const auto& neighbour : choosedBaseForActionsNeighbours) {
    // Not tested for null: findObjectFromNodeID returns only objects that have a baseManager.
    baseManager* base = baseManager::of(neighbour);
    switch (base->baseAlliance) {
      case baseManager::baseSide::neutral:
        // The three lists of a side are filled together, so one index means the same base in each
        // of them.
        neutralNeighbours.push_back(neighbour);
        neutralNeighboursPopulation.push_back(base->baseCurrentPopulation);
        neutralNeighboursNodeID.push_back(base->nodeID);
        break;
      case baseManager::baseSide::enemy:
        enemyNeighbours.push_back(neighbour);
        enemyNeighboursPopulation.push_back(base->baseCurrentPopulation);
        enemyNeighboursNodeID.push_back(base->nodeID);
        break;
      case baseManager::baseSide::outlander:
        outlanderNeighbours.push_back(neighbour);
        outlanderNeighboursPopulation.push_back(base->baseCurrentPopulation);
        outlanderNeighboursNodeID.push_back(base->nodeID);
        break;
      case baseManager::baseSide::captured:
        playerNeighbours.push_back(neighbour);
        playerNeighboursPopulation.push_back(base->baseCurrentPopulation);
        playerNeighboursNodeID.push_back(base->nodeID);
        break;
    }
  }
  // Must follow the sorting. The index in y refers to the neighbour list of the same side: player
  // garrisons {12, 5, 9} give (5, 1), and at(playerNeighbours, ...) returns the second base.
  minimumNeutralPopulation = findMinInArray(neutralNeighboursPopulation);
  minimumEnemyPopulation = findMinInArray(enemyNeighboursPopulation);
  minimumOutlanderPopulation = findMinInArray(outlanderNeighboursPopulation);
  minimumPlayerPopulation = findMinInArray(playerNeighboursPopulation);
}

// A cleared minimum has index 0, not the -1 of an empty list, so at() would return the first entry
// of a filled list. Run collectNeighbours again before using the minimums.
void CommanderPlan::clearMinimums() {
  minimumNeutralPopulation = glm::vec2(0.0f);
  minimumEnemyPopulation = glm::vec2(0.0f);
  minimumOutlanderPopulation = glm::vec2(0.0f);
  minimumPlayerPopulation = glm::vec2(0.0f);
}

void CommanderPlan::logAttack(int _attackPower) const {
  engine::log::info("Attack at (" + floatText(time().time()) + ") with (" + std::to_string(_attackPower) + ") Unit");
}

// Does nothing without a source, a target or a template, and then no troops are taken. The kind of
// the source base decides the kind of convoy, and aerial ones go twice as fast.
void CommanderPlan::launchConvoy(const engine::TemplateRef& troops, int _attackPower, troopMover::troopSide side,
                                 const std::string& aerialName, const std::string& groundName) {
  baseManager* source = baseManager::of(choosedBaseForAction);
  engine::GameObject* target = destinationBaseToSalute.get();
  if (!source || !target || !troops) return;
  engine::GameObject& convoy =
      world().instantiate(*troops, choosedBaseForAction->transform().position(), glm::quat(1, 0, 0, 0));
  if (troopMover* mover = convoy.getComponent<troopMover>()) {
    mover->destination = &target->transform();
    mover->startPoint = &choosedBaseForAction->transform();
    mover->troopAlliance = side;
    mover->troopPower = _attackPower;
    if (source->baseAppliance == baseManager::baseType::aerial) {
      convoy.setName(aerialName + std::to_string(random().range(1, 10000)));
      mover->speed = 2.0f;
      mover->troopAppliance = troopMover::troopType::aerial;
    } else {
      // May be null when the source has no matching route; the convoy then drives straight to its
      // destination.
      mover->pathToFollow = getPath(target, choosedBaseForAction.get());
      convoy.setName(groundName + std::to_string(random().range(1, 10000)));
      mover->speed = 1.0f;
      mover->troopAppliance = troopMover::troopType::ground;
    }
  }
  // There is no lower limit here, so the caller must keep _attackPower within the garrison.
  source->baseCurrentPopulation -= _attackPower;
}

int CommanderPlan::garrisonOf(const engine::Handle<engine::GameObject>& object) {
  baseManager* base = baseManager::of(object);
  return base ? base->baseCurrentPopulation : 0;
}

// found must come from the populations that belong to list, or its index points to a different
// base.
engine::GameObject* CommanderPlan::at(const BaseList& list, const glm::vec2& found) {
  const int i = engine::maths::toIntTowardZero(found.y);
  if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(i)].get();
}

std::string CommanderPlan::minimumText(const glm::vec2& v) {
  return "(" + floatText(v.x) + ", " + floatText(v.y) + ")";
}

int CommanderPlan::sizedForDifficulty(int chosen, int garrison) const {
  if (attackShare == 1.0f) return chosen;
  return std::min(garrison, engine::maths::toIntTowardZero(static_cast<float>(chosen) * attackShare));
}

}  // namespace game
