// Costs of navigation: building the field battle's mesh, and one crowd step of two armies walking into
// each other on the field battle's ground with every soldier re-targeting a moving opponent every frame.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "game/Registration.h"

namespace {

// The field battle's scene with nothing left but its ground (the object carrying its navigation source
// and surface): the armies below are the only agents.
void loadBattleGround(engine::World& world) {
  game::registerGameTypes();
  world.scenes().loadBuildList();
  world.scenes().loadNow("GameScene");
  for (auto* obj : world.objects())
    if (!obj->transform().parent() && obj->name() != "Field") world.destroy(*obj);
  world.frame(0.0);
}

// A ground of the same size with obstacles cut out of it: two castles and a dozen rocks.
void buildObstacleField(engine::World& world) {
  auto& ground = world.createObject("Ground");
  ground.transform().setLocalScale({8, 1, 9});
  ground.addComponent<engine::MeshCollider>();
  ground.addComponent<engine::NavMeshSource>();
  world.createObject("Navigation").addComponent<engine::NavMeshSurface>();
  auto obstacle = [&](const std::string& name, glm::vec3 at, glm::vec3 size, float yaw) {
    auto& obj = world.createObject(name);
    obj.transform().setPosition(at + glm::vec3(0, size.y / 2, 0));
    obj.transform().setEulerAngles({0, yaw, 0});
    obj.addComponent<engine::BoxCollider>().size = size;
    obj.addComponent<engine::NavMeshSource>().kind = engine::NavMeshSourceKind::Obstacle;
  };
  obstacle("Player Castle", {0, 0, -38}, {6, 8, 6}, 0);
  obstacle("Enemy Castle", {0, 0, 38}, {6, 8, 6}, 0);
  engine::Random& random = world.random();
  for (int i = 0; i < 12; ++i)
    obstacle("Rock" + std::to_string(i), {random.range(-30.0f, 30.0f), 0, random.range(-30.0f, 30.0f)},
             {random.range(1.0f, 4.0f), random.range(1.0f, 3.0f), random.range(1.0f, 4.0f)}, random.range(0.0f, 90.0f));
}

void measureBuild(benchmark::State& state, engine::World& world) {
  auto& crowd = engine::NavCrowd::of(world);
  int polygons = 0;
  for (auto _ : state) {
    crowd.invalidateMesh();
    polygons = crowd.meshInfo().polygons;
  }
  state.counters["polygons"] = polygons;
}

// The field battle's own ground, as GameScene's level data sets it up.
void BM_NavBuild(benchmark::State& state) {
  engine::World world;
  loadBattleGround(world);
  measureBuild(state, world);
}
BENCHMARK(BM_NavBuild)->Unit(benchmark::kMillisecond);

void BM_NavBuildWithObstacles(benchmark::State& state) {
  engine::World world;
  buildObstacleField(world);
  measureBuild(state, world);
}
BENCHMARK(BM_NavBuildWithObstacles)->Unit(benchmark::kMillisecond);

// Two armies of n/2 facing each other across the field; each soldier chases the opponent of the same
// number, so every destination moves every frame.
struct Battle {
  engine::World world;
  std::vector<engine::NavMeshAgent*> left, right;

  explicit Battle(int n) {
    loadBattleGround(world);
    // Ranks of 60 across the field, one unit apart, the first ones 8 units apart.
    for (int i = 0; i < n / 2; ++i) {
      const float x = -30.0f + static_cast<float>(i % 60);
      const float back = static_cast<float>(i / 60);
      left.push_back(&soldier("Knight" + std::to_string(i), {x, 0, -4.0f - back}));
      right.push_back(&soldier("Enemy" + std::to_string(i), {x, 0, 4.0f + back}));
    }
  }
  engine::NavMeshAgent& soldier(const std::string& name, glm::vec3 at) {
    auto& obj = world.createObject(name);
    obj.transform().setPosition(at);
    auto& agent = obj.addComponent<engine::NavMeshAgent>();
    agent.stoppingDistance = 1.0f;
    return agent;
  }
  void frame() {
    for (std::size_t i = 0; i < left.size(); ++i) {
      left[i]->setDestination(right[i]->transform().position());
      right[i]->setDestination(left[i]->transform().position());
    }
    world.frame(1.0 / 60.0);
  }
};

void BM_CrowdUpdate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto battle = std::make_unique<Battle>(n);
  // A battle lasts this many frames in the measurement before a fresh one is set up.
  constexpr int kFramesPerBattle = 900;
  int frames = 0;
  std::uint64_t searches = 0, battleFrames = 0;
  std::vector<double> frameMs;
  auto fresh = [&] {
    if (battle) {
      searches += engine::NavCrowd::of(battle->world).searchesStarted();
      battleFrames += battle->world.framesRun();
    }
    battle = std::make_unique<Battle>(n);
    // The first second: every soldier's first search has been handed out.
    for (int i = 0; i < 60; ++i) battle->frame();
    frames = 0;
  };
  battle.reset();
  fresh();
  for (auto _ : state) {
    if (++frames > kFramesPerBattle) {
      state.PauseTiming();
      fresh();
      state.ResumeTiming();
    }
    const auto started = std::chrono::steady_clock::now();
    battle->frame();
    frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
  }
  searches += engine::NavCrowd::of(battle->world).searchesStarted();
  battleFrames += battle->world.framesRun();
  std::sort(frameMs.begin(), frameMs.end());
  auto at = [&](double share) { return frameMs.empty() ? 0.0 : frameMs[static_cast<std::size_t>(share * (frameMs.size() - 1))]; };
  state.counters["agents"] = static_cast<double>(engine::NavCrowd::of(battle->world).agentCount());
  state.counters["median_ms"] = at(0.5);
  state.counters["p90_ms"] = at(0.9);
  state.counters["searches_per_frame"] = static_cast<double>(searches) / static_cast<double>(battleFrames);
}
BENCHMARK(BM_CrowdUpdate)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
