// Cost of campaign frames on a crowded battlefield, built from a real level: the level's own objects
// (camera, backdrop, HUD, clouds, result board, music, match status, commanders, touch manager), what the
// start scene leaves for the whole run (the publisher's bridge with its interface canvas, the privacy
// panel), the world hooks of a run (the host bridge among them), the log as a run has it, and the
// headless front end's frame. The level's bases are joined by more bases of the same template on a grid
// to make 100, and convoys are kept in flight: they arrive, are taken out by the game, and new ones set
// off from the bases as the old ones land.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Clone.h"
#include "engine/core/LevelLoader.h"
#include "engine/core/ObjectArena.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/Registration.h"
#include "game/campaign/battlefield/baseManager.h"
#include "game/campaign/battlefield/pathManager.h"
#include "game/campaign/battlefield/troopMover.h"

namespace {

using game::baseManager;
using game::troopMover;
using Nodes = std::vector<std::unique_ptr<engine::GameObject>>;

constexpr const char* kLevel = "level10One";
constexpr int kBases = 100;
constexpr int kColumns = 10;

struct Battlefield {
  engine::World world;
  std::unique_ptr<engine::FrontEnd> frontEnd;
  engine::RunOptions options;
  std::vector<baseManager*> bases;
  std::vector<baseManager*> byId;
  // Routes by the pair of bases they join (from * (kBases + 1) + to).
  std::vector<engine::Transform*> routeOf = std::vector<engine::Transform*>((kBases + 1) * (kBases + 1), nullptr);
  std::vector<std::vector<int>> neighbours;
  std::vector<engine::Handle<troopMover>> convoys;
  std::shared_ptr<const engine::Template> troopTemplates[3];
  // The benchmark's own choices of where convoys go: never the rules' generator.
  engine::Random choices{12345};
  int wanted = 0;

  explicit Battlefield(int convoyCount) : wanted(convoyCount) {
    game::registerGameTypes();
    options.headless = true;
    frontEnd = engine::makeHeadlessFrontEnd(options);
    world.scenes().loadBuildList();
    frontEnd->attach(world);
    engine::Application::prepareWorld(world, options);
    // A player reaches a level from the start scene, which leaves the publisher's bridge (its interface
    // canvas) and privacy panel in place for the rest of the run.
    world.scenes().loadNow("start");
    for (int i = 0; i < 3; ++i) {
      frontEnd->pumpEvents(world);
      world.frame(frontEnd->frameSeconds());
    }

    engine::LevelLoader loader(world.assets(), world.types());
    Nodes nodes = loader.buildScene(std::string("scenes/") + kLevel + ".json");
    addGrid(nodes);
    world.scenes().activateBuilt(kLevel, std::move(nodes));

    bases.assign(kBases + 1, nullptr);
    for (auto* obj : world.findGameObjectsWithTag("Base"))
      if (auto* base = obj->getComponent<baseManager>(); base && base->nodeID >= 1 && base->nodeID <= kBases)
        bases[static_cast<std::size_t>(base->nodeID)] = base;
    std::erase(bases, nullptr);
    byId.assign(kBases + 1, nullptr);
    for (auto* base : bases) byId[static_cast<std::size_t>(base->nodeID)] = base;
    neighbours.resize(kBases + 1);
    for (auto* path : world.findObjectsOfType<game::pathManager>()) {
      if (path->fromNodeID < 1 || path->toNodeID < 1 || path->fromNodeID > kBases || path->toNodeID > kBases) continue;
      routeOf[static_cast<std::size_t>(path->fromNodeID * (kBases + 1) + path->toNodeID)] = &path->transform();
      neighbours[static_cast<std::size_t>(path->fromNodeID)].push_back(path->toNodeID);
    }
    auto& assets = world.assets();
    troopTemplates[0] = assets.load<engine::Template>("templates/campaign/playerTroop.json");
    troopTemplates[1] = assets.load<engine::Template>("templates/campaign/enemyTroop.json");
    troopTemplates[2] = assets.load<engine::Template>("templates/campaign/outlanderTroop.json");
    // Garrisons deep enough that small raids never end the match while it is measured.
    for (auto* base : bases) {
      base->baseCapacity = 1000;
      base->baseCurrentPopulation = 400;
    }
    topUp();
  }

  // The level's bases sit around the middle of the map; the grid's 90 bases are laid out beside them,
  // each joined to its grid neighbours by a route of the level's own template, as a level's bases are.
  void addGrid(Nodes& nodes) {
    auto& assets = world.assets();
    auto baseTemplate = assets.load<engine::Template>("templates/campaign/base.json");
    auto routeTemplate = assets.load<engine::Template>("templates/campaign/route.json");
    int levelBases = 0;
    for (auto& n : nodes)
      if (n->tag() == "Base") ++levelBases;
    engine::GameObject* routes = nullptr;
    for (auto& n : nodes)
      if (n->name() == "Routes") routes = n.get();
    auto positionOf = [](int i) {
      return glm::vec3(-9.0f + 2.0f * static_cast<float>(i % kColumns), 0.0f, -40.0f + 2.0f * static_cast<float>(i / kColumns));
    };
    const int first = levelBases + 1;
    std::vector<baseManager*> grid;
    Nodes added;
    for (int id = first; id <= kBases; ++id) {
      Nodes copy = engine::cloneDetached(baseTemplate->root(), world.types());
      engine::GameObject& object = *copy.front();
      object.setName("Base" + std::to_string(id));
      object.transform().setPosition(positionOf(id - first));
      auto* base = object.getComponent<baseManager>();
      using Side = baseManager::baseSide;
      const int i = id - first;
      base->baseAlliance = i % 10 == 0 ? Side::neutral : (i % 3 == 0 ? Side::captured : i % 3 == 1 ? Side::enemy : Side::outlander);
      base->baseAppliance = i % 7 == 0 ? baseManager::baseType::aerial : baseManager::baseType::ground;
      base->nodeID = id;
      base->baseCapacity = 1000;
      base->baseStartingPopulation = 400;
      grid.push_back(base);
      for (auto& n : copy) added.push_back(std::move(n));
    }
    const int count = static_cast<int>(grid.size());
    for (int i = 0; i < count; ++i) {
      const int steps[4] = {1, -1, kColumns, -kColumns};
      for (int step : steps) {
        const int j = i + step;
        if (j < 0 || j >= count || ((step == 1 || step == -1) && j / kColumns != i / kColumns)) continue;
        Nodes copy = engine::cloneDetached(routeTemplate->root(), world.types());
        engine::GameObject& route = *copy.front();
        route.setName("R_" + std::to_string(grid[i]->nodeID) + "_" + std::to_string(grid[j]->nodeID));
        if (routes) route.transform().setParent(&routes->transform(), false);
        auto* path = route.getComponent<game::pathManager>();
        path->fromNodeID = grid[i]->nodeID;
        path->toNodeID = grid[j]->nodeID;
        const glm::vec3 a = positionOf(i), b = positionOf(j);
        Nodes waypoints;
        for (int k = 1; k <= 4; ++k) {
          auto w = std::make_unique<engine::GameObject>(nullptr, "W" + std::to_string(k));
          w->transform().setParent(&route.transform(), false);
          w->transform().setLocalPosition(a + (b - a) * (static_cast<float>(k) / 4.0f) + glm::vec3(0, 0.21f, 0));
          path->waypoints.emplace_back(&w->transform());
          waypoints.push_back(std::move(w));
        }
        grid[i]->nodesInReach.push_back(grid[j]->nodeID);
        grid[i]->pathsToNodesInReach.emplace_back(&route);
        for (auto& n : copy) added.push_back(std::move(n));
        for (auto& n : waypoints) added.push_back(std::move(n));
      }
    }
    for (auto& n : added) nodes.push_back(std::move(n));
  }

  // Sends convoys from random bases to a neighbour until `wanted` are on their way, as bases do when
  // their commander (or the player) orders an attack or a reinforcement.
  void topUp() {
    std::erase_if(convoys, [](const auto& h) { return !h; });
    while (static_cast<int>(convoys.size()) < wanted) {
      baseManager* from = bases[static_cast<std::size_t>(choices.rangeExclusive(0, static_cast<int>(bases.size())))];
      const auto& reach = neighbours[static_cast<std::size_t>(from->nodeID)];
      if (reach.empty() || from->baseAlliance == baseManager::baseSide::neutral) continue;
      const int toId = reach[static_cast<std::size_t>(choices.rangeExclusive(0, static_cast<int>(reach.size())))];
      baseManager* to = byId[static_cast<std::size_t>(toId)];
      if (!to) continue;
      const int side = from->baseAlliance == baseManager::baseSide::captured ? 0
                       : from->baseAlliance == baseManager::baseSide::enemy  ? 1
                                                                             : 2;
      auto& object = world.instantiate(*troopTemplates[side], from->transform().position(), glm::quat(1, 0, 0, 0));
      auto* mover = object.getComponent<troopMover>();
      mover->destination = &to->transform();
      mover->startPoint = &from->transform();
      mover->troopAlliance = static_cast<troopMover::troopSide>(side);
      mover->troopPower = 1 + choices.rangeExclusive(0, 3);
      if (from->baseAppliance == baseManager::baseType::aerial) {
        mover->troopAppliance = troopMover::troopType::aerial;
        mover->speed = 2.0f;
      } else {
        mover->troopAppliance = troopMover::troopType::ground;
        mover->pathToFollow = routeOf[static_cast<std::size_t>(from->nodeID * (kBases + 1) + toId)];
        mover->speed = 1.0f;
      }
      object.setName("BenchTroop_" + std::to_string(convoys.size()));
      convoys.emplace_back(mover);
    }
  }

  double frame() {
    topUp();
    const auto start = std::chrono::steady_clock::now();
    frontEnd->pumpEvents(world);
    world.frame(frontEnd->frameSeconds());
    frontEnd->present(world);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

void runFrames(benchmark::State& state, Battlefield& field) {
  // Past the commanders' first moves and the first convoys' arrivals.
  for (int i = 0; i < 240; ++i) field.frame();
  std::vector<double> frameMs;
  std::size_t startConvoys = 0;
  for (auto _ : state) {
    const double seconds = field.frame();
    state.SetIterationTime(seconds);
    frameMs.push_back(seconds * 1000.0);
    startConvoys += field.convoys.size();
  }
  std::sort(frameMs.begin(), frameMs.end());
  if (frameMs.empty()) return;
  const double median = frameMs[frameMs.size() / 2];
  state.counters["median_ms"] = median;
  state.counters["p95_ms"] = frameMs[frameMs.size() * 95 / 100];
  state.counters["convoys"] = static_cast<double>(field.world.findGameObjectsWithTag("Troop").size());
  state.counters["bases"] = static_cast<double>(field.world.findGameObjectsWithTag("Base").size());
  state.counters["canvases"] = static_cast<double>(field.world.findObjectsOfType<engine::Canvas>().size());
  state.counters["arena_MB"] = static_cast<double>(engine::arena::liveChunks() * engine::arena::kChunkBytes) / 1e6;
  state.counters["us_per_convoy"] = median * 1000.0 / static_cast<double>(std::max(field.wanted, 1));
}

void BM_CampaignFrame(benchmark::State& state) {
  Battlefield field(2000);
  runFrames(state, field);
}
BENCHMARK(BM_CampaignFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1200);

// The same battlefield with more convoys: the cost per convoy should stay flat.
void BM_CampaignScale(benchmark::State& state) {
  Battlefield field(static_cast<int>(state.range(0)));
  runFrames(state, field);
}
BENCHMARK(BM_CampaignScale)->Arg(2000)->Arg(8000)->Arg(32000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);

// The rule state's hash with 2,000 convoys in flight.
void BM_StateHash(benchmark::State& state) {
  Battlefield field(static_cast<int>(state.range(0)));
  for (int i = 0; i < 240; ++i) field.frame();
  std::uint64_t h = 0;
  for (auto _ : state) {
    h ^= field.world.stateHash();
    benchmark::DoNotOptimize(h);
  }
  state.counters["convoys"] = static_cast<double>(field.convoys.size());
}
BENCHMARK(BM_StateHash)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
