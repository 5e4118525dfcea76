// The real program, headless, played as a new player would: taps at the pixels a 1280 × 720 screen shows
// (origin bottom left), a fresh store, and the report lines at the end.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "support/CommandRun.h"

namespace menus_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct ProgramRun : test_support::CommandRun {
  std::map<std::string, std::string> report;
  bool has(const std::string& line) const { return output.find(line) != std::string::npos; }
};

class NewPlayerRun : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("garrison-newplayer-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  ProgramRun play(const std::string& arguments, const json& script = json::array()) {
    std::ofstream(dir_ / "script.json") << script.dump();
    const std::string command = std::string("\"") + GARRISON_EXECUTABLE + "\" --headless --data-dir \"" +
                                dir_.string() + "\" --input-script \"" + (dir_ / "script.json").string() + "\" " +
                                arguments + " 2>&1";
    ProgramRun out;
    static_cast<test_support::CommandRun&>(out) = test_support::runCommand(command);
    std::istringstream lines(out.output);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.rfind("report: ", 0) != 0) continue;
      const auto eq = line.find('=');
      if (eq != std::string::npos) out.report[line.substr(8, eq - 8)] = line.substr(eq + 1);
    }
    return out;
  }

  static json tap(double at, float x, float y) { return {{"at", at}, {"tap", {x, y}}}; }

  fs::path dir_;
};

TEST_F(NewPlayerRun, TheChestsRewardVideoIsAnsweredByTheHostAndPaid) {
  // "Field battle" on the first screen, "Play" in its menu, then the chest's open button until a quarter of
  // the bar asks for the video; the desktop host plays it for five seconds and answers.
  json script = {tap(1.0, 640, 338), tap(2.5, 640, 420)};
  for (int i = 0; i < 14; ++i) script.push_back(tap(4.0 + 0.1 * i, 640, 164));
  const ProgramRun run = play("--scene start --host-ads on --frames 900", script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.has("report: host_call=-> AdEmpty.SetAdTagToTrue()")) << run.output;
  EXPECT_TRUE(run.has("report: host_call=ADShowReward(宝箱激励)")) << run.output;
  EXPECT_TRUE(run.has("report: host_call=-> AdEmpty.ReceiveRewardFromAndroid(Reward)")) << run.output;
  EXPECT_EQ(run.report.count("VexUnlockedLevel") ? run.report.at("VexUnlockedLevel") : "", "2") << run.output;
}

TEST_F(NewPlayerRun, FieldBattleMenusLeadBackToTheTitleAndOnToABattle) {
  // The first screen's "Field battle" (640, 338) and, in its menu, "Quit" (640, 310) and "Play" (640, 420);
  // "Title screen" sits in the bottom corners; the chest's close button at (1012, 612); level 1 at (140, 480).
  const json script = {tap(1.0, 640, 338),   tap(2.5, 110, 50),  tap(4.0, 640, 338),  tap(5.5, 640, 310),
                       tap(7.0, 110, 50),    tap(8.5, 640, 338), tap(10.0, 640, 420), tap(11.5, 1012, 612),
                       tap(12.0, 140, 480),  tap(13.0, 1170, 50)};
  const ProgramRun run = play("--scene start --keep-log --frames 900", script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.report.count("scenes") ? run.report.at("scenes") : "",
            "start>menu>start>menu>quit>start>menu>levels>GameScene");
  EXPECT_EQ(run.report.count("VexCurrentLevel") ? run.report.at("VexCurrentLevel") : "", "1") << run.output;
}

TEST_F(NewPlayerRun, UntilDecidedEndsOnlyOnceTheBoardHasStoredTheLevel) {
  const ProgramRun run = play("--scene level01One --autoplay --seed 1 --until-decided --max-game-seconds 300");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(run.report.count("winOrLose") ? run.report.at("winOrLose") : "", "WIN") << run.output;
  ASSERT_TRUE(run.report.count("decidedAt")) << run.output;
  const double decidedAt = std::stod(run.report.at("decidedAt"));
  const double end = std::stod(run.report.at("gameFinishTime"));
  // The board fades in for about 1.1 s before it stores anything; the run ends a second after that.
  EXPECT_GT(end, decidedAt + 2.0) << run.output;
  EXPECT_LT(end, decidedAt + 2.5) << run.output;
  EXPECT_EQ(run.report.count("playerLevelForCampaign_1") ? run.report.at("playerLevelForCampaign_1") : "", "2")
      << run.output;
  EXPECT_TRUE(run.report.count("userExperience")) << run.output;
}

TEST_F(NewPlayerRun, TheFirstLevelTeachesOnItsFirstPlayOnly) {
  auto gameTime = [](const ProgramRun& run) {
    const auto at = run.output.find("game_time=");
    return at == std::string::npos ? -1.0 : std::stod(run.output.substr(at + 10));
  };
  // The six pictures hold the battle still.
  const ProgramRun first = play("--scene level01One --frames 120");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_LT(gameTime(first), 0.05) << first.output;  // the first frame runs before the pictures show

  // Their button (640, 155) six times, and the battle runs.
  json script = json::array();
  for (int i = 0; i < 6; ++i) script.push_back(tap(0.3 + 0.3 * i, 640, 155));
  const ProgramRun taught = play("--scene level01One --frames 240", script);
  EXPECT_GT(gameTime(taught), 1.5) << taught.output;

  // Seen once, never again.
  const ProgramRun again = play("--scene level01One --frames 120");
  EXPECT_NEAR(gameTime(again), 2.0, 0.05) << again.output;
}

// On level02One at 1280 × 720 the pause button shows at (1110, 679) and, once paused, "_back" at (751, 342).
TEST_F(NewPlayerRun, BackFromALevelStartedDirectlyGoesToTheLevelSelection) {
  const ProgramRun run = play("--scene level02One --frames 180", {tap(0.5, 1110, 679), tap(1.0, 751, 342)});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.report.count("scenes") ? run.report.at("scenes") : "", "level02One>levelSelection-c#") << run.output;
}

TEST_F(NewPlayerRun, NoPauseOnceTheLevelIsDecidedSoTheBoardLeadsOn) {
  // The developer's W ends the battle (a defeat); Escape and the pause button then change nothing, and the
  // board's replay button, tapped by the autoplayer, starts the level again.
  const json script = {{{"at", 0.5}, {"key", "w"}}, {{"at", 1.0}, {"key", "escape"}}, tap(1.2, 1110, 679)};
  const ProgramRun run = play("--scene level02One --dev --autoplay --frames 600", script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.report.count("scenes") ? run.report.at("scenes") : "", "level02One>level02One") << run.output;
}

TEST_F(NewPlayerRun, CheckAssetsNamesABridgeTheHostCannotReach) {
  const fs::path assets = dir_ / "assets";
  fs::create_directories(assets / "scenes");
  const fs::path shipped = fs::path(GARRISON_TEST_FIXTURES).parent_path().parent_path() / "assets";
  for (const auto& entry : fs::directory_iterator(shipped)) {
    const auto name = entry.path().filename();
    // Templates are listed by walking their folder, so they are copied rather than linked.
    if (name == "templates") fs::copy(entry.path(), assets / name, fs::copy_options::recursive);
    else if (name != "scenes") fs::create_directory_symlink(entry.path(), assets / name);
  }
  json start = json::parse(std::ifstream(shipped / "scenes" / "start.json"));
  for (auto& object : start["objects"])
    if (object.value("name", "") == "AdEmpty") object["name"] = "ad_bridge";
  std::ofstream(assets / "scenes" / "start.json") << start.dump();
  std::ofstream(assets / "scenes" / "build.json") << json{{"scenes", {"start"}}}.dump();

  const ProgramRun run = play("--check-assets --assets \"" + assets.string() + "\"");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_THAT(run.output, testing::HasSubstr("problem: scene \"start\": the ad bridge object is named \"ad_bridge\", "
                                             "but the host calls \"AdEmpty\""));
}

}  // namespace
}  // namespace menus_test
