// The saved store's writes as a frame meets them: into a free file, and into one another program has
// locked (a backup tool, a second copy of the game), where a write must queue rather than wait.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqliteHandle.h"

namespace {

namespace fs = std::filesystem;

fs::path benchFile(const char* name) {
  const fs::path dir = fs::temp_directory_path() / ("garrison-bench-prefs-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir / engine::Prefs::kFileName;
}

// The keys a level's end writes: stars, the unlocked level, the rank points.
void writeLevelEnd(engine::Prefs& prefs, int i) {
  prefs.setInt("level" + std::to_string(i % 40) + "Stars", i % 4);
  prefs.setInt("VexUnlockedLevel", i % 40);
  prefs.setFloat("rankPoints", static_cast<float>(i));
}

void BM_PrefsWriteFree(benchmark::State& state) {
  const fs::path file = benchFile("free");
  auto prefs = engine::Prefs::open(file);
  int i = 0;
  for (auto _ : state) writeLevelEnd(*prefs, i++);
  state.SetItemsProcessed(state.iterations() * 3);
  prefs.reset();
  fs::remove_all(file.parent_path());
}
BENCHMARK(BM_PrefsWriteFree)->Unit(benchmark::kMillisecond);

// Another connection holds the write lock the whole time: every write goes to the queue (the first one
// after each quarter second tries the file once, for a few milliseconds).
void BM_PrefsWriteLocked(benchmark::State& state) {
  const fs::path file = benchFile("locked");
  auto prefs = engine::Prefs::open(file);
  prefs->setInt("seed", 1);
  int code = SQLITE_OK;
  auto other = engine::sqlite::openConnection(file.string(), SQLITE_OPEN_READWRITE, code);
  sqlite3_exec(other.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  engine::log::setMinimumLevel(engine::log::Level::Off);
  int i = 0;
  for (auto _ : state) {
    writeLevelEnd(*prefs, i++);
    prefs->retryPendingWrites();  // as the world does every frame
  }
  state.SetItemsProcessed(state.iterations() * 3);
  state.counters["pending"] = prefs->pendingWrites();
  engine::log::setMinimumLevel(engine::log::Level::Info);
  sqlite3_exec(other.get(), "COMMIT", nullptr, nullptr, nullptr);
  other.reset();
  prefs.reset();
  fs::remove_all(file.parent_path());
}
BENCHMARK(BM_PrefsWriteLocked)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
