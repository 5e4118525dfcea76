// Two real programs on loopback: the client is killed outright in the middle of a short match and
// started again with the same data folder; it comes back with the ticket its first run left there and
// the match is played to its end on both.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>

#include "ProgramReports.h"
#include "support/CommandRun.h"

namespace {

using network_programs::expectTheSameEnd;
using network_programs::readFile;

TEST(RejoinPrograms, AClientKilledMidMatchComesBackAndTheMatchEnds) {
  const int port = 20000 + static_cast<int>((getpid() + 7919) % 20000);
  const std::string dir = ::testing::TempDir() + "rejoin_programs_" + std::to_string(getpid()) + "_";
  const std::string common = std::string(GARRISON_EXECUTABLE) +
                             " --headless --autoplay --keep-log --scene \"Multiplayer quick\" --frames 30000 --data-dir " + dir;
  const std::string join = common + "client --join 127.0.0.1:" + std::to_string(port);
  auto host = std::async(std::launch::async, [&] {
    return test_support::runCommand(common + "host --host --port " + std::to_string(port) + " 2>&1").output;
  });
  usleep(300 * 1000);

  // The first run of the client, in the background, until it is in the match and has played a little.
  const std::string firstOut = dir + "first.txt";
  const std::string pidText = test_support::runCommand(join + " > " + firstOut + " 2>&1 & echo $!").output;
  const pid_t first = static_cast<pid_t>(std::stol(pidText));
  ASSERT_GT(first, 0);
  bool joined = false;
  for (int i = 0; i < 300 && !joined; ++i) {
    joined = readFile(firstOut).find("Joined the match") != std::string::npos;
    if (!joined) usleep(100 * 1000);
  }
  if (!joined) ::kill(first, SIGKILL);
  ASSERT_TRUE(joined) << readFile(firstOut);
  std::this_thread::sleep_for(std::chrono::seconds(3));
  ASSERT_EQ(::kill(first, SIGKILL), 0);
  EXPECT_TRUE(std::filesystem::exists(dir + "client/network-rejoin")) << "the first run left its ticket";

  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::string second = test_support::runCommand(join + " 2>&1").output;
  const std::string hosted = host.get();

  EXPECT_EQ(readFile(firstOut).find("report: battleEnded"), std::string::npos) << "the first run did not finish";
  EXPECT_NE(hosted.find("took back the place of connection"), std::string::npos) << hosted;
  expectTheSameEnd(hosted, second);
  EXPECT_FALSE(std::filesystem::exists(dir + "client/network-rejoin")) << "the ticket goes with the match";
}

}  // namespace
