// Poses of jointed figures: the cost of sampling and blending every figure's clips into its parts, as a
// window does before each frame it draws.
#include <benchmark/benchmark.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Pose.h"
#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/Registration.h"

namespace {

// N figures of ten parts from the game's soldier and archer templates, half running and half striking
// (as the figure_stress scene has them), with one figure in eight in the middle of a cross-fade.
void BM_PoseSample(benchmark::State& state) {
  game::registerGameTypes();
  engine::World world;
  auto soldier = world.assets().load<engine::Template>("templates/figures/soldier.json");
  auto archer = world.assets().load<engine::Template>("templates/figures/archer.json");
  const auto n = static_cast<int>(state.range(0));
  std::vector<engine::Animation*> players;
  for (int i = 0; i < n; ++i) {
    auto& figure = world.instantiate(i % 3 == 2 ? *archer : *soldier, glm::vec3(i % 50, 0, i / 50), glm::quat(1, 0, 0, 0));
    auto* player = figure.getComponent<engine::Animation>();
    player->play(i % 2 ? "Attacking" : "Running");
    players.push_back(player);
  }
  world.frame(1.0 / 60.0);
  for (int i = 0; i < n; i += 8) players[static_cast<std::size_t>(i)]->crossFade(i % 16 ? "Running" : "Attacking", 1.0f);
  world.frame(1.0 / 60.0);
  engine::PoseSystem poses;
  for (auto _ : state) {
    state.PauseTiming();
    world.frame(1.0 / 600.0);  // the clocks move on a little; drawing is not part of the measure
    state.ResumeTiming();
    poses.render(world);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PoseSample)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
