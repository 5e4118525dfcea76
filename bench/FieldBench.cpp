// The field battle at scale: a frame of "GameScene" with 1,000 player soldiers against 1,000 enemies
// (crowd, search, combat, deaths), and the nearest-opponent search of 2,000 soldiers, the literal scan and
// the grid side by side on the same field.
#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Assets.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "game/Registration.h"
#include "game/field_battle/Castle.h"
#include "game/field_battle/Character.h"
#include "game/field_battle/EnemySpawner.h"
#include "game/field_battle/FieldBattleState.h"
#include "game/field_battle/Manager.h"
#include "game/field_battle/NearestSearch.h"
#include "game/menus/levelmenu.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

const char* const kPlayerKinds[] = {"Swordsman", "Spearman", "Paladin", "Bowman"};
const char* const kEnemyKinds[] = {"Raider", "Brute", "Skirmisher"};

/// "GameScene" past its briefing, its waves held, with `soldiers` of the game's own kinds, half a side,
/// facing each other across the middle of the field.
struct Field {
  engine::World world;
  explicit Field(int soldiers, std::uint32_t seed = 1) {
    game::registerGameTypes();
    world.input().setScreenSize({1280.0f, 720.0f});
    world.prefs().setString("VexCurrentLevel", "1");
    world.scenes().loadBuildList();
    world.scenes().loadNow("GameScene");
    world.frame(kFrame);
    for (auto* spawner : world.findObjectsOfType<game::EnemySpawner>()) spawner->setEnabled(false);
    for (auto* castle : world.findObjectsOfType<game::Castle>()) castle->lives = 1e9f;
    // No goal ends this battle: the whole run is fought.
    for (auto* battle : world.findObjectsOfType<game::Manager>()) {
      battle->destroyCastle = false;
      battle->killEnemies = 0;
    }
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> x(-36.0f, 36.0f), z(2.0f, 24.0f);
    for (int i = 0; i < soldiers; ++i) {
      const bool enemy = i % 2;
      const std::string kind = enemy ? kEnemyKinds[(i / 2) % 3] : kPlayerKinds[(i / 2) % 4];
      auto tmpl = world.assets().load<engine::Template>("templates/field/" + kind + ".json");
      world.instantiate(*tmpl, {x(rng), 0.0f, (enemy ? 1.0f : -1.0f) * z(rng)}, glm::quat(1, 0, 0, 0));
    }
    // Past the briefing (closed before it opens), and the new soldiers on the crowd.
    for (auto* menu : world.findObjectsOfType<game::levelmenu>()) menu->cancelInvoke();
    for (int i = 0; i < 3; ++i) world.frame(kFrame);
    world.time().setTimeScale(1.0f);
  }
};

void BM_FieldFrame(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  std::vector<double> frameMs;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    field.world.frame(kFrame);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    frameMs.push_back(seconds * 1000.0);
  }
  std::sort(frameMs.begin(), frameMs.end());
  if (!frameMs.empty()) {
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p95_ms"] = frameMs[frameMs.size() * 95 / 100];
  }
  state.counters["soldiers_left"] = static_cast<double>(field.world.findGameObjectsWithTag("Knight").size());
  state.counters["enemies_left"] = static_cast<double>(field.world.findGameObjectsWithTag("Enemy").size());
}
BENCHMARK(BM_FieldFrame)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

/// One frame's searches: every soldier's nearest opponent, by the literal scan or through the grid
/// (rebuilt for the frame, as the soldiers' first search of a frame does).
void BM_NearestOpponent(benchmark::State& state, bool grid) {
  Field field(static_cast<int>(state.range(0)));
  engine::World& world = field.world;
  std::vector<engine::GameObject*> soldiers = world.findGameObjectsWithTag("Knight");
  const auto enemies = world.findGameObjectsWithTag("Enemy");
  soldiers.insert(soldiers.end(), enemies.begin(), enemies.end());
  std::vector<const char*> opponents;
  for (auto* s : soldiers) opponents.push_back(s->compareTag("Knight") ? "Enemy" : "Knight");

  game::FieldBattleState& fb = game::FieldBattleState::of(world);
  fb.literalSearch = !grid;
  long long differing = 0;
  for (std::size_t i = 0; i < soldiers.size(); ++i)
    if (game::findNearestWithTag(world, opponents[i], soldiers[i]->transform().position()) !=
        game::nearestLiteral(world, opponents[i], soldiers[i]->transform().position()))
      ++differing;

  for (auto _ : state) {
    ++fb.madeVersion;  // a new frame's grids
    for (std::size_t i = 0; i < soldiers.size(); ++i)
      benchmark::DoNotOptimize(game::findNearestWithTag(world, opponents[i], soldiers[i]->transform().position()));
  }
  state.counters["picks_differing_from_literal"] = static_cast<double>(differing);
  state.counters["searches_per_frame"] = static_cast<double>(soldiers.size());
}
BENCHMARK_CAPTURE(BM_NearestOpponent, literal, false)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NearestOpponent, grid, true)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
