// The executable given bad input scripts, bad options and folders that are not a game: one clear
// message and a failing exit status, never a crash or a pass.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/CommandRun.h"

namespace {

using testing::HasSubstr;

using ProcessRun = test_support::CommandRun;

// Starts the built executable as a child process and judges it from outside, by exit status and by
// text found in its output, into which standard error is folded. Arguments are joined into one
// shell command line, so an option and its value may travel in one string. Bad input scripts must
// end in status 2 and unusable assets folders in status 1, while a damaged settings store must
// still let the run succeed. Runs that play frames get a data folder under the temporary
// directory, named after the process id; runs that only check assets need none.
ProcessRun runGarrison(const std::string& args) {
  const std::string command = std::string(GARRISON_EXECUTABLE) + " " + args + " 2>&1";
  return test_support::runCommand(command);
}

const std::string kHostile = GARRISON_TEST_FIXTURES "/hostile";
// Begins with a space so that it can be appended straight after another argument. The process id
// is read once, so runs within one test process share the folder while parallel test processes
// stay apart.
const std::string kDataDir = " --data-dir /tmp/garrison-badinput-" + std::to_string(::getpid());

struct BadScript {
  // File name below hostile/scripts.
  const char* file;
  // Text expected right after "error: <path>: ", not the whole line.
  const char* message;
};

class BadScriptTest : public testing::TestWithParam<BadScript> {};

TEST_P(BadScriptTest, IsOneClearMessageAndExitStatusTwo) {
  const std::string path = kHostile + "/scripts/" + GetParam().file;
  const ProcessRun run = runGarrison("--headless --frames 1 --assets " GARRISON_TEST_FIXTURES "/cli --scene title" +
                                     kDataDir + " --input-script " + path);
  EXPECT_EQ(run.exitCode, 2) << run.output;
  // The path must come back exactly as it was passed, directly followed by the message. For
  // empty.json that is "error: ", the full path, then ": the input script: not valid JSON".
  EXPECT_THAT(run.output, HasSubstr("error: " + path + ": " + GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BadScriptTest,
                         testing::Values(BadScript{"empty.json", "the input script: not valid JSON"},
                                         BadScript{"nan.json", "the input script: not valid JSON"},
                                         BadScript{"negative_at.json", "input script entry 0: the time must be"},
                                         BadScript{"unknown_key.json", "input script entry 0: unknown field \"hold\""},
                                         BadScript{"number_overflow.json", "the input script: not valid JSON"},
                                         BadScript{"deep.json", "the input script: nested deeper than 64 levels"},
                                         BadScript{"missing.json", "cannot open the input script"}),
                         [](const testing::TestParamInfo<BadScript>& info) {
                           // Test names may hold letters and digits only and must be unique in the
                           // suite, so "negative_at.json" loses its extension and underscore and
                           // becomes "negativeat".
                           std::string name = info.param.file;
                           name = name.substr(0, name.find('.'));
                           std::erase(name, '_');
                           return name;
                         });

TEST(BadOptionTest, NonFiniteNumbersAreRefused) {
  // Each string holds an option and its value; the shell splits them at the space.
  for (const char* option : {"--dt nan", "--dt inf", "--max-game-seconds nan", "--max-game-seconds inf"}) {
    const ProcessRun run = runGarrison(std::string("--headless --frames 1") + kDataDir + " " + option);
    // Any failing status will do here, unlike the script cases, which insist on 2.
    EXPECT_NE(run.exitCode, 0) << option;
    EXPECT_THAT(run.output, HasSubstr("must be a finite number")) << option;
  }
}

// Covers a folder without a build list, a build list with a misspelled key, and a folder that does
// not exist. The first two go through the checker, the last through an ordinary headless run.
TEST(BadAssetsFolderTest, NoGameToCheckOrRunIsAProblem) {
  ProcessRun run = runGarrison("--check-assets --assets " + kHostile + "/no_build_list");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.output, HasSubstr("problem: scenes/build.json: the build list is missing"));

  run = runGarrison("--check-assets --assets " + kHostile + "/build_list_unknown_key");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.output, HasSubstr("scenes/build.json: unknown key \"secnes\""));

  run = runGarrison("--headless --frames 1 --scene title --assets /nonexistent/garrison" + kDataDir);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.output, HasSubstr("the assets folder /nonexistent/garrison does not exist"));
  // A missing folder must be reported as such. Complaining that "title" is not in the build list
  // would send the reader after the wrong cause.
  EXPECT_THAT(run.output, testing::Not(HasSubstr("not in the build list")));
}

TEST(BadAssetsFolderTest, DeeplyNestedSceneIsNamedByTheChecker) {
  // The hostile folder itself serves as the assets folder. Other broken scenes there may add
  // problems of their own, so only the line for deep.json is looked for.
  const ProcessRun run = runGarrison("--check-assets --assets " + kHostile);
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_THAT(run.output, HasSubstr("problem: scenes/deep.json: nested deeper than 64 levels"));
}

}  // namespace

namespace {

TEST(DamagedStoreRunTest, TheRunTellsThePlayerWhatWasSalvagedOnce) {
  namespace fs = std::filesystem;
  const fs::path dataDir = fs::temp_directory_path() / ("garrison-damaged-run-" + std::to_string(::getpid()));
  // Clears what an earlier process with the same id may have left; copy_file throws if its target
  // already exists.
  fs::remove_all(dataDir);
  fs::create_directories(dataDir);
  // The run works on a copy, so the fixture stays damaged for the next time.
  fs::copy_file(kHostile + "/stores/leaf_byte.sqlite", dataDir / "garrison-settings.sqlite");
  const std::string args = "--headless --frames 2 --assets " GARRISON_TEST_FIXTURES "/cli --scene title --data-dir " +
                           dataDir.string();
  ProcessRun run = runGarrison(args);
  // Damage is not fatal: the run finishes normally although 20 of the 81 entries are lost.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("garrison: Your saved progress was damaged; 61 of 81 entries were recovered"));
  // Same arguments and same data folder, so this run opens the store the first one left behind.
  // The notice must not come back.
  run = runGarrison(args);
  EXPECT_THAT(run.output, testing::Not(HasSubstr("damaged")));
  fs::remove_all(dataDir);
}

}  // namespace

namespace {

TEST(BadAssetsFolderTest, EveryMeshAndPictureTheLevelDataNamesIsDecoded) {
  const ProcessRun run = runGarrison("--check-assets --assets " + kHostile + "/broken_assets");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  // One text for each broken file. The vertex numbers probe both ends: one far past the vertices
  // in the file, and -2147483648, the smallest 32-bit int, whose negation does not fit in an int.
  for (const char* problem : {"object \"empty\": MeshRenderer: mesh \"meshes/empty.obj\" has no faces",
                              "object \"garbage\": MeshRenderer: mesh \"meshes/garbage.obj\" has no faces",
                              "mesh \"meshes/huge_index.obj\" line 4: vertex 99999999 is not defined",
                              "mesh \"meshes/lowest_index.obj\" line 4: vertex -2147483648 is not defined",
                              "mesh \"meshes/nan.obj\" line 1: a vertex needs 3 finite numbers",
                              "picture \"pictures/cut.png\" cannot be decoded"})
    EXPECT_THAT(run.output, HasSubstr(problem));
  // One line each, all named by the scene that uses them.
  EXPECT_THAT(run.output, HasSubstr("check-assets: 1 scenes, 0 templates, 6 problems"));
  // Counts the lines that blame the scene. Each search resumes one character past the last hit, so
  // no hit is counted twice, and the loop ends when find returns npos.
  std::size_t named = 0;
  for (auto at = run.output.find("problem: scenes/meshes.json: "); at != std::string::npos;
       at = run.output.find("problem: scenes/meshes.json: ", at + 1))
    ++named;
  // Must agree with the summary's 6, so a problem reported twice or under another file shows up
  // here.
  EXPECT_EQ(named, 6u);
}

}  // namespace
