#pragma once
// A small campaign battlefield built in code: bases with their counters and looks, routes, convoys from the
// game's own convoy template. Each case has a fresh world, and so fresh campaign state.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/campaign/battlefield/baseManager.h"
#include "game/campaign/battlefield/gameManager.h"
#include "game/campaign/battlefield/globalTouchManager.h"
#include "game/campaign/battlefield/pathManager.h"
#include "game/campaign/battlefield/sceneGraph.h"
#include "game/campaign/battlefield/troopMover.h"
#include "game/campaign/opponents/enemyMastermind.h"
#include "game/campaign/results/winPlane.h"
#include "game/menus/MenusState.h"
#include "game/menus/endlessManager.h"

namespace campaign_test {

using Side = game::baseManager::baseSide;
using Kind = game::baseManager::baseType;
using TroopSide = game::troopMover::troopSide;
using TroopKind = game::troopMover::troopType;

constexpr double kFrame = 1.0 / 60.0;

struct BaseSetup {
  Side side = Side::captured;
  Kind kind = Kind::ground;
  int node = 1;
  int garrison = 10;
  int capacity = 30;
  int fortification = 1;
  float speed = 1.0f;
  glm::vec3 position{0.0f};
  std::vector<int> reach;
};

/// The looks of a side, named "<side> <entry>" so a case can tell which one a base wears.
inline std::vector<game::MaterialRef> looks(const std::string& side) {
  std::vector<game::MaterialRef> out;
  for (int i = 0; i < 6; ++i) {
    auto m = std::make_shared<engine::Material>();
    m->name = side + " " + std::to_string(i);
    out.push_back(m);
  }
  return out;
}

class CampaignWorld : public ::testing::Test {
 protected:
  void SetUp() override { engine::log::resetForTests(); }

  /// A base tagged "Base" with a disc renderer, counter, bubble and selection counter, woken with `setup`.
  game::baseManager& addBase(const BaseSetup& setup, const std::string& name = "Base") {
    engine::GameObject& object = world.createObject(name);
    object.setActive(false);
    object.setTag("Base");
    object.transform().setPosition(setup.position);
    object.addComponent<engine::MeshRenderer>();
    auto child = [&](const std::string& childName, bool text) -> engine::GameObject& {
      engine::GameObject& c = world.createObject(childName, &object.transform());
      if (text) c.addComponent<engine::TextMesh>();
      c.addComponent<engine::MeshRenderer>();
      return c;
    };
    engine::GameObject& counter = child("PopulationCounter", true);
    engine::GameObject& bubble = child("SelectedUnitBubble", false);
    engine::GameObject& selectionCounter = child("SelectedUnitCounter", true);
    auto& base = object.addComponent<game::baseManager>();
    base.baseAlliance = setup.side;
    base.baseAppliance = setup.kind;
    base.nodeID = setup.node;
    base.nodesInReach = setup.reach;
    base.baseStartingPopulation = setup.garrison;
    base.baseCapacity = setup.capacity;
    base.baseFortification = setup.fortification;
    base.baseProductionSpeed = setup.speed;
    base.populationCounter = &counter;
    base.selectedUnitBubble = &bubble;
    base.selectedUnitCounter = &selectionCounter;
    base.troops = troopTemplate("playerTroop");
    base.neutralBaseMeterial = neutralLooks;
    base.capturedBaseMeterial = playerLooks;
    base.enemyBaseMeterial = enemyLooks;
    base.outlanderBaseMeterial = outlanderLooks;
    object.setActive(true);
    return base;
  }

  /// A route from one base to another, with waypoint children at the given points.
  engine::GameObject& addRoute(game::baseManager& from, game::baseManager& to, const std::vector<glm::vec3>& points) {
    engine::GameObject& route = world.createObject("Route");
    auto& path = route.addComponent<game::pathManager>();
    path.fromNodeID = from.nodeID;
    path.toNodeID = to.nodeID;
    for (std::size_t i = 0; i < points.size(); ++i) {
      engine::GameObject& w = world.createObject("W" + std::to_string(i + 1), &route.transform());
      w.transform().setPosition(points[i]);
    }
    from.pathsToNodesInReach.emplace_back(&route);
    return route;
  }

  engine::TemplateRef troopTemplate(const std::string& name) {
    return world.assets().load<engine::Template>("templates/campaign/" + name + ".json");
  }

  /// A convoy from the game's template, filled in as its creator would.
  game::troopMover& addConvoy(TroopSide side, TroopKind kind, int power, game::baseManager& from,
                              game::baseManager& to, engine::Transform* route = nullptr) {
    const char* file = side == TroopSide::player ? "playerTroop" : side == TroopSide::enemy ? "enemyTroop" : "outlanderTroop";
    engine::GameObject& convoy =
        world.instantiate(*troopTemplate(file), from.transform().position(), glm::quat(1, 0, 0, 0));
    auto* mover = convoy.getComponent<game::troopMover>();
    mover->destination = &to.transform();
    mover->startPoint = &from.transform();
    mover->troopAlliance = side;
    mover->troopPower = power;
    mover->troopAppliance = kind;
    mover->speed = kind == TroopKind::aerial ? 2.0f : 1.0f;
    mover->pathToFollow = route;
    convoy.setName("TestTroop");
    return *mover;
  }

  /// Frames with no input: last frame's touches leave, as a front end would have them.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.input().beginFrame(static_cast<float>(kFrame));
      world.frame(kFrame);
    }
  }
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

  static std::string materialName(game::baseManager& base) {
    auto* renderer = base.gameObject().getComponent<engine::Renderer>();
    return renderer && renderer->sharedMaterial() ? renderer->sharedMaterial()->name : "";
  }
  static std::string counterText(game::baseManager& base) {
    return base.populationCounter->getComponent<engine::TextMesh>()->text;
  }
  static bool counterShown(game::baseManager& base) {
    return base.populationCounter->getComponent<engine::Renderer>()->enabled();
  }
  static engine::Color tint(game::baseManager& base) {
    return base.gameObject().getComponent<engine::Renderer>()->material().color();
  }

  /// A fresh world for the next case of a table: none of the last case's objects or campaign state is left.
  void newWorld() { worldStorage_.emplace(); }

 private:
  std::optional<engine::World> worldStorage_{std::in_place};

 protected:
  engine::World& world = *worldStorage_;
  std::vector<game::MaterialRef> neutralLooks = looks("neutral");
  std::vector<game::MaterialRef> playerLooks = looks("captured");
  std::vector<game::MaterialRef> enemyLooks = looks("enemy");
  std::vector<game::MaterialRef> outlanderLooks = looks("outlander");
};

}  // namespace campaign_test
