/*
 * Answers questions about which bases a base can reach, using node numbers and the base list that
 * awake stores in the world's SceneGraphState. The static queries can be called without a
 * sceneGraph object at hand, but lookups by node number find nothing until that list is filled.
 */
#include "game/campaign/battlefield/sceneGraph.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/campaign/battlefield/baseManager.h"

namespace game {

void sceneGraph::awake() {
  auto& bases = SceneGraphState::of(world()).basesInTheScene;
  bases.clear();
  for (engine::GameObject* base : world().findGameObjectsWithTag("Base")) bases.emplace_back(base);
}

engine::GameObject* sceneGraph::findObjectFromNodeID(engine::World& world, int _nodeID) {
  engine::GameObject* found = nullptr;
  for (const auto& object : SceneGraphState::of(world).basesInTheScene)
    if (baseManager* base = baseManager::of(object); base && base->nodeID == _nodeID) found = object.get();
  return found;
}

void sceneGraph::highlightNeighbours(engine::World& world, engine::GameObject* _selectedBase) {
  baseManager* selected = baseManager::of(_selectedBase);
  if (!selected) return;
  // Highlights are just switched on here; clearing them is left to the touch manager's
  // deactiveSelection. Node numbers without a base are skipped.
  for (int node : selected->nodesInReach)
    if (baseManager* neighbour = baseManager::of(findObjectFromNodeID(world, node))) neighbour->isHighlighted = true;
}

bool sceneGraph::checkPathBetweenBases(engine::GameObject* _recieverBase, engine::GameObject* _senderBase) {
  baseManager* receiver = baseManager::of(_recieverBase);
  baseManager* sender = baseManager::of(_senderBase);
  if (!receiver || !sender) return false;
  // Reach is one-way: if base 1 lists 2 but 2 does not list 1, convoys pass from 1 to 2 and not
  // back.
  return std::count(sender->nodesInReach.begin(), sender->nodesInReach.end(), receiver->nodeID) != 0;
}

void sceneGraph::debugBases(engine::World& world) {
  for (const auto& object : SceneGraphState::of(world).basesInTheScene)
    if (object) engine::log::info(object->name());
}

}  // namespace game
