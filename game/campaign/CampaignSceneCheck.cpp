#include "game/campaign/CampaignSceneCheck.h"

#include <map>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/campaign/battlefield/baseManager.h"
#include "game/campaign/battlefield/gameManager.h"
#include "game/campaign/battlefield/globalTouchManager.h"
#include "game/campaign/battlefield/pathManager.h"
#include "game/campaign/opponents/enemyMastermind.h"

namespace game {

std::vector<std::string> checkCampaignScene(const std::string& sceneName, engine::World& world) {
  std::vector<std::string> problems;
  if (!world.find("___SceneGraph")) return problems;
  auto problem = [&](const std::string& what) { problems.push_back("campaign level \"" + sceneName + "\": " + what); };

  if (!engine::Camera::main(world)) problem("no camera tagged \"MainCamera\"");
  if (!world.findWithTag("Deactivator")) problem("no background tagged \"Deactivator\"");
  engine::GameObject* touch = world.findWithTag("GlobalTouchManager");
  auto* orders = touch ? touch->getComponent<globalTouchManager>() : nullptr;
  if (!orders) problem("no object tagged \"GlobalTouchManager\" with a globalTouchManager");
  else if (!orders->selectionCircle) problem("the globalTouchManager has no selectionCircle");
  auto* status = world.findObjectOfType<gameManager>();
  if (!status) problem("no gameManager");
  else if (!status->GUIClockText) problem("the gameManager has no GUIClockText");
  if (!world.findObjectOfType<enemyMastermind>()) problem("no enemyMastermind");

  std::map<int, std::string> nodes;
  const auto bases = world.findGameObjectsWithTag("Base");
  if (bases.empty()) problem("no object tagged \"Base\"");
  for (engine::GameObject* object : bases) {
    baseManager* base = baseManager::of(object);
    if (!base) {
      problem("base \"" + object->name() + "\" has no baseManager");
      continue;
    }
    if (!nodes.emplace(base->nodeID, object->name()).second)
      problem("node " + std::to_string(base->nodeID) + " is used by two bases");
    if (!base->populationCounter) problem("base node " + std::to_string(base->nodeID) + " has no populationCounter");
  }
  for (engine::GameObject* object : bases) {
    baseManager* base = baseManager::of(object);
    if (!base || base->baseAppliance != baseManager::baseType::ground) continue;
    const std::string where = "ground base node " + std::to_string(base->nodeID);
    for (int node : base->nodesInReach) {
      if (!nodes.count(node)) {
        problem(where + " reaches node " + std::to_string(node) + ", which no base has");
        continue;
      }
      bool route = false;
      for (const auto& path : base->pathsToNodesInReach) {
        const pathManager* p = path ? path->getComponent<pathManager>() : nullptr;
        if (p && p->fromNodeID == base->nodeID && p->toNodeID == node) {
          route = true;
          if (path->transform().childCount() == 0)
            problem(where + ": the route to node " + std::to_string(node) + " has no waypoints");
        }
      }
      if (!route) problem(where + " has no route to node " + std::to_string(node));
    }
  }
  return problems;
}

void registerCampaignSceneCheck() { engine::SceneManager::addSceneCheck(checkCampaignScene); }

}  // namespace game
