// The campaign menu's "Replays" list: the kept replays newest first, and an entry that opens its replay.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/campaign/replay/ReplayFile.h"
#include "game/campaign/replay/ReplayLibrary.h"
#include "game/campaign/replay/replayList.h"
#include "menus/FlowWorld.h"
#include "support/CommandRun.h"

namespace flow_test {
namespace {

namespace fs = std::filesystem;

// The process id in the folder name keeps parallel test processes apart, and clearing it before
// and after each test means the entry counts below can only come from replays that the test itself
// stored.
class ReplayListTest : public FlowWorld {
 protected:
  void SetUp() override {
    FlowWorld::SetUp();
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
  }
  void TearDown() override { fs::remove_all(dataDir); }
  fs::path dataDir = fs::temp_directory_path() / ("garrison-replay-list-" + std::to_string(::getpid()));
};

TEST_F(ReplayListTest, ReplaysButtonListsTheKeptReplaysNewestFirstOverTheMenu) {
  game::Replay older, newer;
  older.level = "level01One";
  older.result = "WIN";
  older.durationSeconds = 95.4;
  older.frames.resize(1);
  // The copy shares the duration and the single frame, so the two replays differ only in level and
  // result.
  newer = older;
  newer.level = "level02Two";
  newer.result = "LOSE";
  // Storing order matters: the older one goes first, and the list is expected to show them the
  // other way round.
  game::storeReplay(older, game::replayFolder(dataDir));
  game::storeReplay(newer, game::replayFolder(dataDir));

  world.scenes().loadNow("menu-c#");
  // The folder is set before the button is tapped, so the opened list shows this test's two
  // replays.
  game::ReplayMenuState::of(world).folder = game::replayFolder(dataDir);
  frames(1);
  auto* list = world.findObjectOfType<game::replayList>();
  ASSERT_TRUE(list);
  tap(*world.find("replaysButton"));
  ASSERT_TRUE(list->open());
  ASSERT_EQ(list->entries().size(), 2u);
  EXPECT_EQ(list->entries()[0].level, "level02Two");
  EXPECT_EQ(list->entries()[1].level, "level01One");
  // 95.4 seconds is one minute and 35 seconds, shown as 1:35 without the fraction. The date and
  // clock are matched by shape only, because they change from run to run.
  EXPECT_THAT(game::replayList::rowText(list->entries()[1]), testing::MatchesRegex("level01One +[0-9]{2} [A-Z][a-z]{2} [0-9]{4} [0-9:]{5} +Won +1:35"));
  EXPECT_THAT(game::replayList::rowText(list->entries()[0]), testing::HasSubstr("Lost"));
  EXPECT_FALSE(world.find("campaignOneButton")) << "the menu's buttons are put away under the list";
  list->setOpen(false);
  EXPECT_TRUE(world.find("campaignOneButton"));
}

// The recordings and the playback run in child processes that share the data folder; the world in
// this process only supplies the button's position.
TEST_F(ReplayListTest, AnEntryTappedInTheMenuPlaysItsReplay) {
  // Two recorded levels, then the menu: a tap on the button, a tap on the second row (the older level).
  const std::string exe = std::string("\"") + GARRISON_EXECUTABLE + "\" --headless --data-dir \"" + dataDir.string() + "\"";
  // The lengths differ on purpose: 240 frames here against 300 below, so the 240/240 in the final
  // report also tells which row was opened.
  test_support::runCommand(exe + " --scene level01One --autoplay --seed 2 --frames 240 > /dev/null 2>&1");
  test_support::runCommand(exe + " --scene level02One --autoplay --seed 2 --frames 300 > /dev/null 2>&1");
  ASSERT_EQ(game::listReplays(game::replayFolder(dataDir)).size(), 2u);
  world.scenes().loadNow("menu-c#");
  const glm::vec2 button = screenPointOf(*world.find("replaysButton"));
  const fs::path script = dataDir / "taps.json";
  // The list's rows: the first from 8 % of the screen down plus a title line, a twenty-second of it each.
  const float row = 720.0f / 22.0f, first = 720.0f * 0.08f + row * 1.2f + row * 0.45f;
  // With rows of 32.7 pixels the first is centred 111.6 below the top and the second 144.3. Taps
  // count from the bottom, so the second is tapped at about y = 575.7.
  std::ofstream(script) << "[{\"at\": 0.5, \"tap\": [" << button.x << ", " << button.y << "], \"pointer\": \"mouse\"},"
                        << " {\"at\": 1.0, \"tap\": [640, " << 720.0f - (first + row) << "], \"pointer\": \"mouse\"}]";
  const auto run = test_support::runCommand(exe + " --scene menu-c# --frames 600 --input-script \"" + script.string() + "\" 2>&1");
  EXPECT_THAT(run.output, testing::HasSubstr("report: replay=matched frames=240/240"));
  EXPECT_THAT(run.output, testing::HasSubstr("level=level01One"));
}

}  // namespace
}  // namespace flow_test
