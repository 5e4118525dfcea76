// The whole road by taps only: from the first screen through the campaign menu and the level selection into
// level01One, won by the battlefield autoplayer, then the result board's next button back to the level
// selection with level 2 open; and the same from the command line with a fresh store.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "game/campaign/autoplay/CampaignAutoplayer.h"
#include "game/menus/autoplay/MenuAutoplayer.h"
#include "game/menus/campaignLevelButton.h"
#include "menus/FlowWorld.h"

namespace flow_test {
namespace {

// Plays a round of the campaign by letting two autoplayer systems act inside the fixture's world,
// while the test steps frames and records the name of each loaded scene. That record proves the
// route; the saved settings and the buttons of the final level selection show what the win
// changed. The command-line case needs no fixture: it runs the executable as a separate process
// and judges it by its printed report.
class FlowEndToEndTest : public FlowWorld {};

TEST_F(FlowEndToEndTest, TapsLeadFromTheFirstScreenThroughAWonLevelBackToTheNextOne) {
  world.addSystem<game::MenuAutoplayer>(world);
  world.addSystem<game::CampaignAutoplayer>(1u);
  std::vector<std::string> scenes;
  // Registered before the first load, so that "start" becomes scenes[0], which the comparison with
  // road relies on.
  world.scenes().addSceneLoadedListener([&](const engine::SceneInfo& info) { scenes.push_back(info.name); });
  world.scenes().loadNow("start");

  // The last two scenes are checked together because the level selection is also passed on the way
  // in, before any level has been played.
  auto backFromALevel = [&] {
    return scenes.size() >= 2 && scenes.back() == "levelSelection-c#" && scenes[scenes.size() - 2] == "level01One";
  };
  // At most 36000 frames, which is 600 s of simulated time; a stuck run ends here and fails the
  // assertion below with its list of scenes.
  for (int frame = 0; frame < 60 * 600 && !backFromALevel(); ++frame) frames(1);
  frames(1);

  ASSERT_TRUE(backFromALevel()) << "scenes so far: " << testing::PrintToString(scenes);
  const std::vector<std::string> road{"start", "menu-c#", "levelSelection-c#", "level01One"};
  ASSERT_GE(scenes.size(), road.size());
  EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 4), road);
  // Starts after the fixed road and stops before the closing level selection; with a win at the
  // first try there are five scenes and the body does not run.
  for (std::size_t i = 4; i + 1 < scenes.size(); ++i) EXPECT_EQ(scenes[i], "level01One") << "a lost level is replayed";

  EXPECT_EQ(world.prefs().getInt("playerLevelForCampaign_1"), 2);
  EXPECT_GT(world.prefs().getInt("userExperience"), 0);
  EXPECT_GT(world.prefs().getInt("userMoney"), 0);
  EXPECT_GT(world.prefs().getFloat("userRecord_Level_1_Campaign_1"), 0.0f);
  bool levelTwoOpen = false;
  for (engine::GameObject* object : world.objects())
    if (auto* button = object->getComponent<game::campaignLevelButton>())
      if (button->campaign == 1 && button->level == 2) levelTwoOpen = button->isOpen();
  EXPECT_TRUE(levelTwoOpen);
}

std::map<std::string, std::string> reportOf(const std::string& output) {
  std::map<std::string, std::string> report;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("report: ", 0) != 0) continue;
    const auto eq = line.find('=');
    // The key starts at index 8, the length of "report: ", and must hold no space before the '='.
    // From "report: userMoney=120", eq is 17, so the key is userMoney and the value 120.
    if (eq != std::string::npos && line.find(' ', 8) > eq) report[line.substr(8, eq - 8)] = line.substr(eq + 1);
  }
  return report;
}

TEST(FlowCommandLineTest, AutoplayFromTheFirstScreenPlaysTheCampaignOnItsOwn) {
  const auto dir = std::filesystem::temp_directory_path() / ("garrison-flow-" + std::to_string(::getpid()));
  // A leftover directory of the same process number would bring an old store into a run that must
  // start fresh.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto out = dir / "out.txt";
  const std::string command = std::string("\"") + GARRISON_EXECUTABLE +
                              "\" --headless --scene start --autoplay --seed 1 --max-game-seconds 1800 --data-dir \"" +
                              dir.string() + "\" > \"" + out.string() + "\" 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream file(out);
  std::stringstream text;
  text << file.rdbuf();
  const auto report = reportOf(text.str());
  std::filesystem::remove_all(dir);

  ASSERT_TRUE(report.count("playerLevelForCampaign_1")) << text.str();
  // At least 2, not exactly 2, since 1800 game seconds may suffice for further levels.
  EXPECT_GE(std::stoi(report.at("playerLevelForCampaign_1")), 2);
  EXPECT_GT(std::stoi(report.at("userExperience")), 0);
  EXPECT_GT(std::stoi(report.at("userMoney")), 0);
  EXPECT_TRUE(report.count("rankIndex"));
  EXPECT_FALSE(report.count("playerLevelForCampaign_2")) << "keys that do not exist are not reported";
}

}  // namespace
}  // namespace flow_test
