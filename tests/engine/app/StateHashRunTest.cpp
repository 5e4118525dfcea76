// The state hash of real runs of the program: a short autoplayed stretch of level01One gives the same hash
// for the same seed whether it runs headless or in a window, with the music on or off, and another hash
// for another seed; --hash-every prints the running hash on the way.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/Prefs.h"
#include "support/CommandRun.h"

namespace {

namespace fs = std::filesystem;

std::string output(const std::string& command) { return test_support::runCommand(command).output; }

std::string finalHash(const std::string& out) {
  std::smatch m;
  if (std::regex_search(out, m, std::regex("^report: state_hash=([0-9a-f]{16})$", std::regex::multiline))) return m[1];
  return "";
}

class StateHashRunTest : public testing::Test {
 protected:
  void TearDown() override {
    for (const auto& dir : dirs_) fs::remove_all(dir);
  }

  /// A data folder whose saved sound switch ("soundEnabled") is on or off, with the first level's lesson
  /// already seen (it would hold the battle still for the whole run).
  fs::path dataDir(bool sound) {
    const fs::path dir = fs::temp_directory_path() /
                         ("garrison-hash-" + std::to_string(::getpid()) + "-" + std::to_string(dirs_.size()));
    fs::create_directories(dir);
    dirs_.push_back(dir);
    auto store = engine::Prefs::openForPlay(dir);
    store->setInt("soundEnabled", sound ? 1 : 0);
    store->setInt("firstLevelTutorialSeen", 1);
    store->flush();
    return dir;
  }

  /// The program's output for 300 autoplayed frames of level01One.
  std::string run(int seed, bool window, bool sound, const std::string& extra = "") {
    const std::string args = " --scene level01One --autoplay --frames 300 --dt 0.0166666666667 --width 320 --height 180"
                             " --seed " + std::to_string(seed) + " --data-dir " + dataDir(sound).string() + " " + extra;
    if (window) return output("xvfb-run -a " + std::string(GARRISON_EXECUTABLE) + args + " 2>/dev/null");
    return output(std::string(GARRISON_EXECUTABLE) + " --headless" + args + " 2>/dev/null");
  }

 private:
  std::vector<fs::path> dirs_;
};

TEST_F(StateHashRunTest, SameSeedSameHashHeadlessWindowedAndWithoutMusicAnotherSeedAnother) {
  const std::string headless = finalHash(run(1, false, true));
  ASSERT_FALSE(headless.empty());
  EXPECT_EQ(finalHash(run(1, false, false)), headless) << "the music switched off";
  EXPECT_NE(finalHash(run(2, false, true)), headless) << "another seed";
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  EXPECT_EQ(finalHash(run(1, true, true)), headless) << "in a window";
}

TEST_F(StateHashRunTest, HashEveryPrintsTheRunningHashEndingWithTheReportsOne) {
  const std::string out = run(1, false, true, "--hash-every 100");
  const std::regex line("^hash: frame=([0-9]+) value=([0-9a-f]{16})$", std::regex::multiline);
  std::vector<std::string> frames, values;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it) {
    frames.push_back((*it)[1]);
    values.push_back((*it)[2]);
  }
  EXPECT_THAT(frames, testing::ElementsAre("100", "200", "300")) << out;
  ASSERT_EQ(values.size(), 3u);
  EXPECT_NE(values[0], values[1]);
  EXPECT_EQ(values[2], finalHash(out));
}

}  // namespace
