#include "game/campaign/battlefield/sceneGraph.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/campaign/battlefield/baseManager.h"

namespace game {

std::vector<engine::Handle<engine::GameObject>> sceneGraph::basesInTheScene;

void sceneGraph::awake() {
  basesInTheScene.clear();
  for (engine::GameObject* base : world().findGameObjectsWithTag("Base")) basesInTheScene.emplace_back(base);
}

engine::GameObject* sceneGraph::findObjectFromNodeID(int _nodeID) {
  engine::GameObject* found = nullptr;
  for (const auto& object : basesInTheScene)
    if (baseManager* base = baseManager::of(object); base && base->nodeID == _nodeID) found = object.get();
  return found;
}

void sceneGraph::highlightNeighbours(engine::GameObject* _selectedBase) {
  baseManager* selected = baseManager::of(_selectedBase);
  if (!selected) return;
  for (int node : selected->nodesInReach)
    if (baseManager* neighbour = baseManager::of(findObjectFromNodeID(node))) neighbour->isHighlighted = true;
}

bool sceneGraph::checkPathBetweenBases(engine::GameObject* _recieverBase, engine::GameObject* _senderBase) {
  baseManager* receiver = baseManager::of(_recieverBase);
  baseManager* sender = baseManager::of(_senderBase);
  if (!receiver || !sender) return false;
  return std::count(sender->nodesInReach.begin(), sender->nodesInReach.end(), receiver->nodeID) != 0;
}

void sceneGraph::debugBases() {
  for (const auto& object : basesInTheScene)
    if (object) engine::log::info(object->name());
}

}  // namespace game
