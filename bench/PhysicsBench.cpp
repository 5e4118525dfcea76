// Costs of the physics layer: a tap's ray cast among many colliders, and one physics step.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Clone.h"
#include "engine/core/LevelLoader.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/Registration.h"
#include "game/campaign/battlefield/baseManager.h"

namespace {

// N colliders (boxes, spheres, capsules, turned and sized at random) over a 100 × 100 field, seen by a
// main camera looking down at it from the south.
void buildField(engine::World& world, int n) {
  engine::Random& random = world.random();
  for (int i = 0; i < n; ++i) {
    auto& obj = world.createObject("c" + std::to_string(i));
    obj.transform().setPosition({random.range(-50.0f, 50.0f), random.range(0.0f, 2.0f), random.range(-50.0f, 50.0f)});
    obj.transform().setEulerAngles({random.range(0.0f, 360.0f), random.range(0.0f, 360.0f), 0.0f});
    const float size = random.range(0.3f, 1.5f);
    switch (i % 5) {
      case 0:
      case 1:
      case 2: obj.addComponent<engine::BoxCollider>().size = glm::vec3(size, size * 0.5f, size * 1.5f); break;
      case 3: obj.addComponent<engine::SphereCollider>().radius = size * 0.5f; break;
      default: obj.addComponent<engine::CapsuleCollider>().radius = size * 0.3f; break;
    }
  }
  auto& cam = world.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 45, -60});
  cam.transform().setEulerAngles({40, 0, 0});
  cam.addComponent<engine::Camera>();
}

std::vector<engine::Ray> taps(engine::World& world, int count) {
  const engine::Camera* cam = engine::Camera::main(world);
  const glm::vec2 screen = cam->screenSize();
  std::vector<engine::Ray> rays;
  for (int i = 0; i < count; ++i)
    rays.push_back(cam->screenPointToRay({world.random().range(0.0f, screen.x), world.random().range(0.0f, screen.y)}));
  return rays;
}

// One tap's ray from the main camera against N colliders (nothing moved between rays).
void BM_Raycast(benchmark::State& state) {
  engine::World world;
  buildField(world, static_cast<int>(state.range(0)));
  const auto rays = taps(world, 1024);
  engine::RaycastHit hit;
  engine::physics::raycast(world, rays[0], hit);
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    hits += engine::physics::raycast(world, rays[i++ & 1023], hit);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast)->Arg(5000);

// The check every ray and step makes that nothing moved or changed, with N colliders: most of a ray's
// cost among many colliders.
void BM_SyncTransforms(benchmark::State& state) {
  engine::World world;
  buildField(world, static_cast<int>(state.range(0)));
  auto& physics = engine::PhysicsWorld::of(world);
  physics.syncTransforms();
  for (auto _ : state) physics.syncTransforms();
}
BENCHMARK(BM_SyncTransforms)->Arg(5000);

// The first tap of a frame on a campaign level grown to N colliders: the level's own objects (camera,
// backdrop, interface, bases) and more bases of the level's template on a grid around them, as far as
// the map goes and beyond. Every base sizes itself each frame as in play; a whole frame of the headless
// front end runs before each ray, and only the ray is timed.
void BM_RaycastFirstOfFrame(benchmark::State& state) {
  using game::baseManager;
  const int wanted = static_cast<int>(state.range(0));
  game::registerGameTypes();
  engine::RunOptions options;
  options.headless = true;
  auto frontEnd = engine::makeHeadlessFrontEnd(options);
  engine::World world;
  world.scenes().loadBuildList();
  frontEnd->attach(world);
  engine::Application::prepareWorld(world, options);

  engine::LevelLoader loader(world.assets(), world.types());
  auto nodes = loader.buildScene("scenes/level10One.json");
  int colliders = 0, nextId = 1;
  for (auto& n : nodes) {
    colliders += static_cast<int>(n->getComponents<engine::Collider>().size());
    if (auto* base = n->getComponent<baseManager>()) nextId = std::max(nextId, base->nodeID + 1);
  }
  auto baseTemplate = world.assets().load<engine::Template>("templates/campaign/base.json");
  // Two units apart, the spacing of a level's bases, in a square centred on the map.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(std::max(wanted - colliders, 1)))));
  const int capacities[4] = {30, 60, 100, 1000};
  for (int i = 0; colliders < wanted; ++i) {
    auto copy = engine::cloneDetached(baseTemplate->root(), world.types());
    engine::GameObject& object = *copy.front();
    object.setName("GridBase" + std::to_string(i));
    object.transform().setPosition(glm::vec3(2.0f * static_cast<float>(i % side - side / 2), 0.0f,
                                             2.0f * static_cast<float>(i / side - side / 2) + 1.0f));
    auto* base = object.getComponent<baseManager>();
    using Side = baseManager::baseSide;
    // Spread evenly over the sides and kinds: a base draws a free name of its side and kind's 999 on
    // creation, so no pair may hold more than that.
    const Side sides[4] = {Side::neutral, Side::captured, Side::enemy, Side::outlander};
    base->baseAlliance = sides[(i / 2) % 4];
    base->baseAppliance = i % 2 == 0 ? baseManager::baseType::ground : baseManager::baseType::aerial;
    base->nodeID = nextId++;
    base->baseCapacity = capacities[i % 4];
    for (auto& n : copy) {
      colliders += static_cast<int>(n->getComponents<engine::Collider>().size());
      nodes.push_back(std::move(n));
    }
  }
  world.scenes().activateBuilt("level10One", std::move(nodes));
  auto frame = [&] {
    frontEnd->pumpEvents(world);
    world.frame(frontEnd->frameSeconds());
    frontEnd->present(world);
  };
  for (int i = 0; i < 60; ++i) frame();

  // Taps anywhere on the screen, from the benchmark's own generator (never the rules').
  engine::Random taps(4242);
  const engine::Camera* cam = engine::Camera::main(world);
  const glm::vec2 screen = cam->screenSize();
  std::vector<double> microseconds;
  std::size_t hits = 0;
  engine::RaycastHit hit;
  for (auto _ : state) {
    frame();
    const engine::Ray ray = engine::Camera::main(world)->screenPointToRay({taps.range(0.0f, screen.x), taps.range(0.0f, screen.y)});
    const auto start = std::chrono::steady_clock::now();
    hits += engine::physics::raycast(world, ray, hit);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    microseconds.push_back(seconds * 1e6);
    benchmark::DoNotOptimize(hit);
  }
  std::sort(microseconds.begin(), microseconds.end());
  if (microseconds.empty()) return;
  state.counters["median_us"] = microseconds[microseconds.size() / 2];
  state.counters["p95_us"] = microseconds[microseconds.size() * 95 / 100];
  state.counters["colliders"] = static_cast<double>(world.findObjectsOfType<engine::Collider>().size());
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastFirstOfFrame)->Arg(5000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Turns an arrow round at the edge of the field.
class Shuttle final : public engine::Behaviour {
 public:
  void fixedUpdate() override {
    auto* rb = gameObject().getComponent<engine::Rigidbody>();
    const glm::vec3 p = transform().position();
    const glm::vec3 v = rb->velocity();
    if ((p.x > 45.0f && v.x > 0.0f) || (p.x < -45.0f && v.x < 0.0f)) rb->setVelocity(-v);
  }
};

// One physics step with N bodies: half solid boxes resting on the ground, half trigger arrows flying
// back and forth through them.
void BM_PhysicsStep(benchmark::State& state) {
  engine::World world;
  const int n = static_cast<int>(state.range(0));
  engine::Random& random = world.random();
  auto& ground = world.createObject("ground");
  ground.transform().setLocalScale({10, 1, 10});
  ground.addComponent<engine::MeshCollider>();
  for (int i = 0; i < n; ++i) {
    auto& obj = world.createObject("b" + std::to_string(i));
    auto& rb = obj.addComponent<engine::Rigidbody>();
    if (i % 2 == 0) {
      obj.transform().setPosition({random.range(-45.0f, 45.0f), random.range(0.5f, 3.0f), random.range(-45.0f, 45.0f)});
      obj.addComponent<engine::BoxCollider>();
    } else {
      obj.transform().setPosition({random.range(-45.0f, 45.0f), 0.5f, random.range(-45.0f, 45.0f)});
      auto& tip = obj.addComponent<engine::SphereCollider>();
      tip.radius = 0.2f;
      tip.isTrigger = true;
      rb.useGravity = false;
      rb.setVelocity({random.range(-8.0f, 8.0f), 0.0f, 0.0f});
      obj.addComponent<Shuttle>();
    }
  }
  for (int i = 0; i < 200; ++i) world.frame(0.02);
  for (auto _ : state) world.frame(0.02);
}
BENCHMARK(BM_PhysicsStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
