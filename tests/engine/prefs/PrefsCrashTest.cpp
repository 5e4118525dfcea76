// A writer killed at a random moment loses no key it was told was written and never leaves a damaged file.
// The test command runs a few dozen kills; GARRISON_KILL_ROUNDS=1000 (tools/kill_test.sh) runs the long form.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqliteHandle.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

// Unset, non-numeric, zero and negative values all fall back to 30 rounds.
int rounds() {
  const char* wanted = std::getenv("GARRISON_KILL_ROUNDS");
  const int n = wanted ? std::atoi(wanted) : 0;
  return n > 0 ? n : 30;
}

// The store outlives each round, so the round is part of the value: round 3, index 12 gives
// 3000012, and a value left by round 2 cannot pass for it. Distinct while index stays below
// 1000000.
int valueFor(int round, int index) { return round * 1000000 + index; }

/// Child side: writes key0, key1, ... and reports each index on `reportFd` once its write has returned.
[[noreturn]] void writeUntilKilled(const fs::path& file, int round, int reportFd) {
  try {
    auto prefs = Prefs::open(file);
    for (std::int32_t i = 0;; ++i) {
      prefs->setInt("key" + std::to_string(i), valueFor(round, i));
      // Only a write that reached the file counts as confirmed (a queued one is not yet).
      if (prefs->pendingWrites() != 0) _exit(4);
      if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
  } catch (...) {
    // _exit skips the exit handlers and buffered output inherited from the test process, and no
    // exception may escape into the forked copy of the test.
    _exit(2);
  }
}

/// Number of consecutive indexes the child reported (0, 1, ... n-1).
int readReports(int fd) {
  // Reads to end of file, so it returns only once every write end of the pipe is closed.
  std::string bytes;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(got));
  const int count = static_cast<int>(bytes.size() / sizeof(std::int32_t));
  for (int i = 0; i < count; ++i) {
    std::int32_t index = 0;
    std::memcpy(&index, bytes.data() + i * sizeof index, sizeof index);
    EXPECT_EQ(index, i);
  }
  return count;
}

std::string integrityOf(const fs::path& file) {
  int code = SQLITE_OK;
  auto db = engine::sqlite::openConnection(file.string(), SQLITE_OPEN_READWRITE, code);
  // sqlite3_errstr needs only the code, not a working connection.
  if (code != SQLITE_OK) return "cannot open: " + std::string(sqlite3_errstr(code));
  auto check = engine::sqlite::prepare(db.get(), "PRAGMA integrity_check", code);
  if (code != SQLITE_OK || sqlite3_step(check.get()) != SQLITE_ROW) return sqlite3_errmsg(db.get());
  return engine::sqlite::columnText(check.get(), 0);
}

TEST(PrefsCrashTest, KilledWriterLosesNoReportedKeyAndLeavesAReadableStore) {
  const fs::path dir = fs::temp_directory_path() / ("garrison-prefs-crash-" + std::to_string(getpid()));
  // Clears leftovers of an earlier process with the same id; after this the store is kept from
  // round to round.
  fs::remove_all(dir);
  const fs::path file = dir / Prefs::kFileName;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> lifeMs(0, 120);

  int reportedOverall = 0;
  const int kRounds = rounds();
  int integrityOk = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      writeUntilKilled(file, round, fds[1]);
    }
    // Without this the parent would hold a write end itself and readReports would never see the
    // end of the pipe.
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Exit codes 2, 3 and 4 from the child land here as failures. Reports already in the pipe
    // survive the kill and are read afterwards.
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself, status " << status;
    const int reported = readReports(fds[0]);
    close(fds[0]);
    reportedOverall += reported;
    // The kill may come before the store is created, which is fine only if no write was confirmed.
    if (!fs::exists(file)) {
      ASSERT_EQ(reported, 0);
      continue;
    }

    // Checked before Prefs::open, so the result describes the file as the kill left it.
    const std::string integrity = integrityOf(file);
    EXPECT_EQ(integrity, "ok");
    integrityOk += integrity == "ok" ? 1 : 0;
    engine::log::Capture log;
    auto prefs = Prefs::open(file);
    EXPECT_EQ(log.count("not a readable store"), 0);
    // Only reported keys are checked: a kill between setInt and the report can leave one more key
    // written. The default -1 matches no expected value, so a missing key fails.
    for (int i = 0; i < reported; ++i) {
      ASSERT_EQ(prefs->getInt("key" + std::to_string(i), -1), valueFor(round, i)) << "key" << i << " of " << reported;
    }
  }
  // Guards against a pass in which each child died before confirming anything.
  EXPECT_GT(reportedOverall, 0) << "the writer was never alive long enough to write";
  std::printf("kills: %d, confirmed writes checked: %d, integrity ok: %d\n", kRounds, reportedOverall, integrityOk);
  fs::remove_all(dir);
}

}  // namespace
