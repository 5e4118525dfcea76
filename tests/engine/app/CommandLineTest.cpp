// The garrison executable driven from the outside, as a newcomer or CI runs it.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include "support/CommandRun.h"

namespace {

using ProcessRun = test_support::CommandRun;

// Runs the executable through the shell with standard error merged into the captured output, then
// compares exit status and text. Most tests point it at the small fixture game in the cli folder,
// and those that play a scene also get a fresh data folder.
ProcessRun runGarrison(const std::string& args) {
  const std::string command = std::string(GARRISON_EXECUTABLE) + " " + args + " 2>&1";
  return test_support::runCommand(command);
}

// Removes leftovers and returns the path without creating the folder. The name and the process id
// keep tests and parallel processes apart.
std::string tempDataDir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / (std::string("garrison-cli-") + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir.string();
}

const std::string kCoreFixtures = std::string("--assets ") + GARRISON_TEST_FIXTURES "/cli";

TEST(CommandLineTest, HeadlessRunEndsWithItsReportLine) {
  const ProcessRun run = runGarrison(kCoreFixtures + " --headless --scene field --frames 10 --data-dir " + tempDataDir("run"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // Ten frames at the default step of 1/60 s give 10 / 60 = 0.166667 s of game time.
  EXPECT_NE(run.output.find("report: scene=field frames=10 game_time=0.166667"), std::string::npos) << run.output;
}

TEST(CommandLineTest, ListScenesPrintsIndexAndName) {
  const ProcessRun run = runGarrison(kCoreFixtures + " --list-scenes");
  EXPECT_EQ(run.exitCode, 0);
  // Compares the whole output, so one stray line, even on standard error, fails the test. The
  // broken scene is listed like the others.
  EXPECT_EQ(run.output, "0 title\n1 field\n2 broken\n");
}

TEST(CommandLineTest, CheckAssetsNamesEveryProblemAndFails) {
  const ProcessRun run = runGarrison(kCoreFixtures + " --check-assets");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("problem: scenes/broken.json: object \"Bad\": component TextMesh: field \"fontSize\": expected a whole number"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("check-assets: 3 scenes, 1 templates, 1 problem"), std::string::npos) << run.output;
}

TEST(CommandLineTest, GameAssetsPassTheirOwnCheck) {
  // Without --assets the executable falls back on its own default folder.
  const ProcessRun run = runGarrison("--check-assets");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(CommandLineTest, UnknownSceneIsAClearError) {
  const ProcessRun run = runGarrison(kCoreFixtures + " --headless --scene nowhere --frames 1 --data-dir " + tempDataDir("bad"));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("\"nowhere\" is not in the build list"), std::string::npos) << run.output;
}

}  // namespace
