// Cost of one campaign frame on a crowded battlefield: 100 bases of every side joined by routes, 2,000 convoys
// in flight on the ground and in the air, the match status and both commanders awake.
#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/Registration.h"
#include "game/campaign/battlefield/baseManager.h"
#include "game/campaign/battlefield/gameManager.h"
#include "game/campaign/battlefield/globalTouchManager.h"
#include "game/campaign/battlefield/pathManager.h"
#include "game/campaign/battlefield/sceneGraph.h"
#include "game/campaign/battlefield/troopMover.h"
#include "game/campaign/opponents/enemyMastermind.h"
#include "game/campaign/opponents/outlanderMastermind.h"

namespace {

using game::baseManager;
using game::troopMover;

constexpr int kColumns = 10;
constexpr int kRows = 10;
constexpr int kConvoys = 2000;
constexpr double kFrame = 1.0 / 60.0;

struct Battlefield {
  engine::World world;
  std::vector<baseManager*> bases;
  std::vector<engine::GameObject*> routes;

  Battlefield() {
    game::registerGameTypes();
    auto& assets = world.assets();
    auto baseTemplate = assets.load<engine::Template>("templates/campaign/base.json");
    auto routeTemplate = assets.load<engine::Template>("templates/campaign/route.json");

    // Built under a switched-off parent so that every base wakes with its level data, as a loaded scene's
    // bases do, then taken out to the top of the tree where a level keeps them.
    engine::GameObject& level = world.createObject("Level");
    level.setActive(false);
    const glm::quat none(1, 0, 0, 0);
    auto positionOf = [](int column, int row) {
      return glm::vec3(-10.0f + 20.0f * column / (kColumns - 1), 0.0f, -6.0f + 14.0f * row / (kRows - 1));
    };
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const int i = row * kColumns + column;
        auto& object = world.instantiate(*baseTemplate, positionOf(column, row), none, &level.transform());
        auto* base = object.getComponent<baseManager>();
        using Side = baseManager::baseSide;
        base->baseAlliance = i % 10 == 0 ? Side::neutral : (i % 3 == 0 ? Side::captured : i % 3 == 1 ? Side::enemy : Side::outlander);
        base->baseAppliance = i % 7 == 0 ? baseManager::baseType::aerial : baseManager::baseType::ground;
        base->nodeID = i + 1;
        base->baseCapacity = 1000;
        base->baseStartingPopulation = 20 + i % 13;
        bases.push_back(base);
      }
    }
    // Roads to the four grid neighbours, each a route of a few waypoints.
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        baseManager* from = bases[row * kColumns + column];
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps) {
          const int c = column + step[0], r = row + step[1];
          if (c < 0 || r < 0 || c >= kColumns || r >= kRows) continue;
          baseManager* to = bases[r * kColumns + c];
          auto& route = world.instantiate(*routeTemplate, &level.transform());
          auto* path = route.getComponent<game::pathManager>();
          path->fromNodeID = from->nodeID;
          path->toNodeID = to->nodeID;
          const glm::vec3 a = positionOf(column, row), b = positionOf(c, r);
          for (int k = 1; k <= 4; ++k) {
            auto& waypoint = world.createObject("W" + std::to_string(k), &route.transform());
            waypoint.transform().setPosition(a + (b - a) * (static_cast<float>(k) / 4.0f));
          }
          from->nodesInReach.push_back(to->nodeID);
          from->pathsToNodesInReach.emplace_back(&route);
          routes.push_back(&route);
        }
      }
    }
    for (baseManager* base : bases) base->transform().setParent(nullptr);
    level.setActive(true);

    world.createObject("___SceneGraph").addComponent<game::sceneGraph>();
    auto& touch = world.createObject("TouchManager");
    touch.setTag("GlobalTouchManager");
    touch.addComponent<game::globalTouchManager>();
    world.createObject("GameManager").addComponent<game::gameManager>();
    auto enemyTroop = assets.load<engine::Template>("templates/campaign/enemyTroop.json");
    auto outlanderTroop = assets.load<engine::Template>("templates/campaign/outlanderTroop.json");
    auto playerTroop = assets.load<engine::Template>("templates/campaign/playerTroop.json");
    auto& enemyObject = world.createObject("EnemyMastermind");
    enemyObject.setActive(false);
    enemyObject.addComponent<game::enemyMastermind>().troops = enemyTroop;
    enemyObject.setActive(true);
    auto& outlanderObject = world.createObject("OutlanderMastermind");
    outlanderObject.setActive(false);
    auto& outlander = outlanderObject.addComponent<game::outlanderMastermind>();
    outlander.troops = outlanderTroop;
    outlander.outlanderIsInTheScene = true;
    outlanderObject.setActive(true);

    // Slow convoys bound for the far side of the map, so that all of them are still under way at the end.
    for (int i = 0; i < kConvoys; ++i) {
      const auto side = static_cast<troopMover::troopSide>(i % 3);
      const auto& tmpl = side == troopMover::troopSide::player ? playerTroop
                         : side == troopMover::troopSide::enemy ? enemyTroop
                                                                : outlanderTroop;
      baseManager* from = bases[static_cast<std::size_t>(i % 50)];
      baseManager* to = bases[static_cast<std::size_t>(99 - i % 50)];
      auto& convoy = world.instantiate(*tmpl, from->transform().position(), none);
      auto* mover = convoy.getComponent<troopMover>();
      mover->destination = &to->transform();
      mover->startPoint = &from->transform();
      mover->troopAlliance = side;
      mover->troopPower = 5 + i % 20;
      mover->speed = 0.02f;
      if (i % 2 == 0) {
        mover->troopAppliance = troopMover::troopType::aerial;
      } else {
        mover->troopAppliance = troopMover::troopType::ground;
        mover->pathToFollow = &routes[static_cast<std::size_t>(i) % routes.size()]->transform();
      }
      convoy.setName("BenchTroop_" + std::to_string(i));
    }
  }

  void frame() {
    world.input().beginFrame(static_cast<float>(kFrame));
    world.frame(kFrame);
  }
};

void BM_CampaignFrame(benchmark::State& state) {
  Battlefield field;
  // Past the commanders' first steps and the convoys' activation.
  for (int i = 0; i < 240; ++i) field.frame();
  std::vector<double> frameMs;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    field.frame();
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    frameMs.push_back(seconds * 1000.0);
  }
  std::sort(frameMs.begin(), frameMs.end());
  if (!frameMs.empty()) {
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p95_ms"] = frameMs[frameMs.size() * 95 / 100];
  }
  state.counters["convoys"] = static_cast<double>(field.world.findGameObjectsWithTag("Troop").size());
  state.counters["bases"] = static_cast<double>(field.world.findGameObjectsWithTag("Base").size());
}
BENCHMARK(BM_CampaignFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
