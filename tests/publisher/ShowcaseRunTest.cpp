// The real program on the showcase scene, headless, with the desktop host and adverts on: a tap on an
// unlock button, yes in the dialog, the simulated video to its end, and the unlock kept in the store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace publisher_test {
namespace {

std::string run(const std::string& arguments, const std::filesystem::path& dir) {
  const auto out = dir / "out.txt";
  const std::string command = std::string("\"") + GARRISON_EXECUTABLE + "\" --headless " + arguments + " > \"" +
                              out.string() + "\" 2>&1";
  const int code = std::system(command.c_str());
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(code, 0) << text.str();
  return text.str();
}

TEST(ShowcaseRun, AWatchedVideoUnlocksTheButtonForGood) {
  const auto dir = std::filesystem::temp_directory_path() / ("garrison-publisher-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Unlock button of the shop row, then the dialog's yes (screen pixels, 1280 × 720, origin bottom left).
  std::ofstream(dir / "script.json") << R"([{"at": 1.0, "tap": [440, 400]}, {"at": 1.5, "tap": [510, 248]}])";
  const std::string common = "--scene publisher_showcase --host-ads on --data-dir \"" + dir.string() +
                             "\" --input-script \"" + (dir / "script.json").string() + "\"";

  const std::string first = run(common + " --frames 480", dir);
  EXPECT_NE(first.find("report: host_call=ADShowReward(Reward)"), std::string::npos) << first;
  EXPECT_NE(first.find("report: host_call=-> AdEmpty.ReceiveRewardFromAndroid(Reward)"), std::string::npos) << first;
  // The bridge silenced the log: none of the game's lines reached the output.
  EXPECT_EQ(first.find("ADShowReward:"), std::string::npos) << first;

  // The next run finds the unlock in the store: the tap lands on the card behind, no video is asked for.
  const std::string second = run(common + " --frames 120", dir);
  EXPECT_EQ(second.find("ADShowReward("), std::string::npos) << second;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace publisher_test
