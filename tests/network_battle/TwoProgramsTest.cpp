// Two real programs on loopback play a short match to its end with their autoplayers: a host and a
// client, each reporting what it saw. (A match of the short scene lasts from about half a minute to two.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "ProgramReports.h"
#include "support/CommandRun.h"

namespace {

using network_programs::expectTheSameEnd;
using network_programs::readFile;

std::string run(const std::string& command) { return test_support::runCommand(command).output; }

std::map<unsigned, std::pair<float, float>> soldiers(const std::string& out) {
  std::map<unsigned, std::pair<float, float>> found;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    unsigned id = 0;
    float x = 0, z = 0;
    if (std::sscanf(line.c_str(), "report: soldier=%u %f %f", &id, &x, &z) == 3) found[id] = {x, z};
  }
  return found;
}

TEST(TwoPrograms, AHostAndAClientPlayAMatchToTheSameEnd) {
  const int port = 20000 + static_cast<int>(getpid() % 20000);
  const std::string common = std::string(GARRISON_EXECUTABLE) + " --headless --autoplay --scene \"Multiplayer quick\"" +
                             " --frames 30000 --data-dir " + ::testing::TempDir() + "two_programs_" +
                             std::to_string(getpid()) + "_";
  auto host = std::async(std::launch::async, [&] {
    return run(common + "host --host --port " + std::to_string(port) + " 2>/dev/null");
  });
  usleep(300 * 1000);
  const std::string client = run(common + "client --join 127.0.0.1:" + std::to_string(port) + " 2>/dev/null");
  const std::string hosted = host.get();
  expectTheSameEnd(hosted, client);

  // The field as the host froze it, and as the client last saw it.
  const auto atHost = soldiers(hosted), atClient = soldiers(client);
  EXPECT_FALSE(atHost.empty());
  EXPECT_EQ(atHost.size(), atClient.size());
  for (const auto& [id, p] : atHost) {
    auto it = atClient.find(id);
    ASSERT_NE(it, atClient.end()) << "soldier " << id << " is missing on the client";
    EXPECT_LT(std::hypot(p.first - it->second.first, p.second - it->second.second), 0.5f) << "soldier " << id;
  }
}

// The same match with each program in a network namespace of its own, over a link of 150 ms round trip,
// 20 ms of jitter and 3 % loss each way (tools/network/bad_link_match.sh makes it and takes it down).
TEST(TwoPrograms, AMatchOverABadLinkStillEndsTheSameOnBothSides) {
  const std::string out = ::testing::TempDir() + "bad_link_" + std::to_string(getpid());
  const auto script = test_support::runCommand(std::string("bash ") + GARRISON_TEST_FIXTURES +
                                               "/../../tools/network/bad_link_match.sh " + GARRISON_EXECUTABLE +
                                               " " + out + " -- --scene \"Multiplayer quick\" 2>&1");
  if (script.exitCode == 77) GTEST_SKIP() << script.output;
  ASSERT_EQ(script.exitCode, 0) << script.output;
  // The link really is a bad one: the probes before the match took about 150 ms there and back.
  const std::string link = readFile(out + "/link.txt");
  float median = 0.0f;
  const auto at = link.find("median=");
  ASSERT_NE(at, std::string::npos) << link;
  median = std::stof(link.substr(at + 7));
  EXPECT_GT(median, 120.0f) << link;
  EXPECT_LT(median, 260.0f) << link;
  expectTheSameEnd(readFile(out + "/host.out"), readFile(out + "/client.out"));
}

// The bad link again, with the client killed outright four seconds after it joined and started again with
// the same data folder two seconds later: it takes its place back within a minute and the match is
// played to its end on both.
TEST(TwoPrograms, AClientKilledOverABadLinkComesBackAndTheMatchEnds) {
  const std::string out = ::testing::TempDir() + "bad_link_rejoin_" + std::to_string(getpid());
  const auto script = test_support::runCommand(std::string("bash ") + GARRISON_TEST_FIXTURES +
                                               "/../../tools/network/bad_link_match.sh " + GARRISON_EXECUTABLE +
                                               " " + out + " --kill-client-after 4 -- --scene \"Multiplayer quick\" 2>&1");
  if (script.exitCode == 77) GTEST_SKIP() << script.output;
  ASSERT_EQ(script.exitCode, 0) << script.output;
  const std::string away = readFile(out + "/rejoin.txt");
  ASSERT_EQ(away.rfind("rejoin_seconds=", 0), 0u) << script.output;
  ASSERT_NE(away, "rejoin_seconds=never\n") << readFile(out + "/client.log");
  EXPECT_LT(std::stof(away.substr(15)), 60.0f) << away;
  EXPECT_EQ(readFile(out + "/client-killed.out").find("report: battleEnded"), std::string::npos)
      << "the killed run did not finish";
  EXPECT_NE(readFile(out + "/host.log").find("took back the place of connection"), std::string::npos)
      << readFile(out + "/host.log");
  expectTheSameEnd(readFile(out + "/host.out"), readFile(out + "/client.out"));
}

}  // namespace
