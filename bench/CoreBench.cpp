// Costs of the object model: the per-frame update dispatch and tag search.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

class Ticker final : public engine::Behaviour {
 public:
  int ticks = 0;
  void update() override { ++ticks; }
};

// One frame's update dispatch over N trivial behaviours, reported per behaviour.
void BM_BehaviourUpdate(benchmark::State& state) {
  engine::World world;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) world.createObject("ticker").addComponent<Ticker>();
  world.frame(1.0 / 60.0);
  for (auto _ : state) world.frame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_behaviour"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BehaviourUpdate)->Arg(10000);

// findWithTag and findGameObjectsWithTag among N objects, one in ten tagged.
void BM_FindWithTag(benchmark::State& state) {
  engine::World world;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto& obj = world.createObject("object");
    obj.setTag(i % 10 == 0 ? "Base" : "Untagged");
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(world.findWithTag("Base"));
    auto all = world.findGameObjectsWithTag("Base");
    benchmark::DoNotOptimize(all.data());
  }
}
BENCHMARK(BM_FindWithTag)->Arg(10000);

}  // namespace
