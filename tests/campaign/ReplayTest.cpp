// Replays of campaign levels: recorded as they are played, played back frame for frame with every
// checkpoint matching, sought, taken over, and refused when the file is not a sound replay.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/Registration.h"
#include "game/campaign/autoplay/CampaignAutoplayer.h"
#include "game/campaign/battlefield/gameManager.h"
#include "game/campaign/replay/ReplayFile.h"
#include "game/campaign/replay/ReplayLibrary.h"
#include "game/campaign/replay/ReplayRecorder.h"
#include "game/campaign/replay/ReplaySession.h"
#include "support/CommandRun.h"

namespace {

namespace fs = std::filesystem;

// Records campaign levels and checks that playing them back gives the same game. Recordings come
// either from the executable, which leaves replay files in a data folder, or from an autoplayer
// game run in this process. Playback goes through the executable, judged by its exit code and
// report lines, or through a ReplaySession stepped directly. The measure is the checkpoints: state
// hashes stored with their frame numbers and compared when playback gets there. Temporary folders
// are removed when a test ends, even if an assertion returns early.
struct TempDir {
  fs::path path;
  explicit TempDir(const std::string& name)
      : path(fs::temp_directory_path() / ("garrison-replay-" + name + "-" + std::to_string(::getpid()))) {
    // A process id can come round again, so leftovers from an earlier run under the same name are
    // cleared before the folder is made.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

test_support::CommandRun garrison(const std::string& arguments) {
  // The error stream is merged into the output, because the tests look for "error:" and "diverged"
  // messages as well as report lines. Callers put quotes around their paths so that spaces survive
  // the shell.
  return test_support::runCommand(std::string("\"") + GARRISON_EXECUTABLE + "\" --headless " + arguments + " 2>&1");
}

// An autoplayer game of level 1 recorded in this process, `frames` frames long.
std::shared_ptr<const game::Replay> recordLevel(int frames, std::uint32_t seed = 4) {
  game::registerGameTypes();
  engine::WorldConfig config;
  // The world and the recorder get the same seed, so the recording carries the one its world
  // really ran on.
  config.seed = seed;
  engine::World world(config);
  world.scenes().loadBuildList();
  // The recorder and the autoplayer are added before the level loads, so both are present from its
  // first frame.
  auto& recorder = world.addSystem<game::ReplayRecorder>(world, fs::path());
  recorder.setSeed(seed);
  world.addSystem<game::CampaignAutoplayer>(seed);
  world.scenes().loadNow("level01One");
  for (int i = 0; i < frames; ++i) {
    world.input().beginFrame(1.0f / 60.0f);
    world.frame(1.0 / 60.0);
  }
  // Closes the recording even though the level may still be undecided; the finished list is read
  // only after this.
  recorder.finish();
  EXPECT_EQ(recorder.finished().size(), 1u);
  // The replay is copied, because the recorder goes away with its world when this function
  // returns.
  return std::make_shared<const game::Replay>(recorder.finished().back());
}

// A front end without a window: it opens an input frame, adds no events and asks to go on. Its
// frame time is a constant 1/60 second, so a session does not depend on how fast the machine runs.
class HeadlessView : public engine::FrontEnd {
 public:
  bool pumpEvents(engine::World& world) override {
    world.frontInput().beginFrame(1.0f / 60.0f);
    return true;
  }
  double frameSeconds() override { return 1.0 / 60.0; }
};

TEST(ReplayTest, RecordedAutoplayerGamesPlayBackWithEveryCheckpointMatching) {
  TempDir data("menus");
  // Through the menus, as a player gets there: the rules stream has been drawn from before each level.
  const auto played = garrison("--scene start --autoplay --seed 5 --max-game-seconds 240 --data-dir \"" +
                               data.path.string() + "\"");
  ASSERT_EQ(played.exitCode, 0) << played.output;
  const auto replays = game::listReplays(game::replayFolder(data.path));
  // Two or more replays show that the run went from one level through the menus into another.
  ASSERT_GE(replays.size(), 2u) << played.output;
  for (const auto& entry : replays) {
    const game::Replay replay = game::loadReplay(entry.file);
    // With few checkpoints a match would say little about the frames between them.
    EXPECT_GE(replay.checkpoints.size(), 10u);
    // Checkpoints are numbered by frames played, so one taken after the last frame has the frame
    // count as its number.
    EXPECT_EQ(replay.checkpoints.back().frame, replay.frames.size()) << "a checkpoint at the end";
    // Headless at the recorded size, then at another screen size: the rules see the recorded screen.
    for (const char* size : {"", " --width 640 --height 480"}) {
      const auto back = garrison("--replay \"" + entry.file.string() + "\"" + size);
      EXPECT_EQ(back.exitCode, 0) << entry.file << size << "\n" << back.output;
      // The report gives frames played and frames recorded, as in "900/900". This text ends after
      // the first number, so it checks how many were played.
      EXPECT_THAT(back.output, testing::HasSubstr("report: replay=matched frames=" + std::to_string(replay.frames.size())));
      // The two sides use different words for an undecided level: "unfinished" in the replay file,
      // "running" in the report.
      EXPECT_THAT(back.output, testing::HasSubstr("report: winOrLose=" + (replay.result == "unfinished" ? std::string("running") : replay.result)));
    }
  }
}

TEST(ReplayTest, ALevelPlayedHardIsReplayedHardWhateverTheRunAsks) {
  TempDir data("hard");
  garrison("--scene level01One --autoplay --seed 8 --difficulty hard --frames 900 --data-dir \"" + data.path.string() + "\"");
  const auto replays = game::listReplays(game::replayFolder(data.path));
  // The exit code of the recording run is not looked at; a failed run shows up here as a missing
  // replay.
  ASSERT_EQ(replays.size(), 1u);
  EXPECT_EQ(game::loadReplay(replays[0].file).difficulty, "Hard");
  // Asks for the opposite difficulty on purpose. The recorded one has to win, since the same taps
  // under easier rules would lead to a different game.
  const auto back = garrison("--replay \"" + replays[0].file.string() + "\" --difficulty easy");
  EXPECT_EQ(back.exitCode, 0) << back.output;
  EXPECT_THAT(back.output, testing::HasSubstr("report: replay=matched frames=900/900"));
  EXPECT_THAT(back.output, testing::HasSubstr("report: difficulty=Hard"));
}

TEST(ReplayTest, WindowOfAnotherSizePlaysTheReplayWithEveryCheckpointMatching) {
  // The shell's "command -v" returns non-zero when the program is not found, and the test is then
  // skipped, not failed.
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  TempDir data("window");
  garrison("--scene level01One --autoplay --seed 6 --frames 400 --data-dir \"" + data.path.string() + "\"");
  const auto replays = game::listReplays(game::replayFolder(data.path));
  ASSERT_EQ(replays.size(), 1u);
  const game::Replay replay = game::loadReplay(replays[0].file);
  // A fixed frame time plays one recorded frame a shown frame; the window is not the recorded 1280 x 720.
  const auto run = test_support::runCommand("xvfb-run -a \"" + std::string(GARRISON_EXECUTABLE) + "\" --replay \"" +
                                            replays[0].file.string() +
                                            "\" --dt 0.016666666666666666 --frames 310 --width 640 --height 420 --hash-every 60 2>&1");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, testing::Not(testing::HasSubstr("diverged")));
  int compared = 0;
  for (const auto& c : replay.checkpoints) {
    // The run stops after 310 frames and prints a hash every 60, so 300 is the last frame with one
    // to compare.
    if (c.frame > 300) break;
    EXPECT_THAT(run.output, testing::HasSubstr("hash: frame=" + std::to_string(c.frame) + " value=" +
                                               engine::Application::hashText(c.hash)));
    ++compared;
  }
  // Frames 60, 120, 180, 240 and 300. The count also catches a recording whose checkpoints are
  // missing, for which the loop would pass without comparing anything.
  EXPECT_EQ(compared, 5);
}

TEST(ReplayTest, ChangedRecordingIsReportedAsDivergedAtItsFrame) {
  // A copy, because the recorded replay is const and one checkpoint has to be changed.
  auto replay = std::make_shared<game::Replay>(*recordLevel(300));
  // Flips one bit of the expected hash and leaves the recorded frames alone. The game plays as
  // before, and the mismatch appears at the third checkpoint, frame 180 at one every 60 frames.
  replay->checkpoints[2].hash ^= 1;
  HeadlessView view;
  game::ReplaySession session(replay, {}, view);
  while (session.step()) {
  }
  ASSERT_TRUE(session.player().divergedAt());
  EXPECT_EQ(*session.player().divergedAt(), replay->checkpoints[2].frame);

  TempDir data("diverged");
  const fs::path file = data.path / "changed.replay";
  // Saving encodes the changed replay afresh, so the file itself is sound. It is accepted and ends
  // with exit code 3 for a divergence, not 2 for a refused file.
  game::saveReplay(*replay, file);
  const auto run = garrison("--replay \"" + file.string() + "\"");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_THAT(run.output, testing::HasSubstr("replay diverged at frame " + std::to_string(replay->checkpoints[2].frame)));
}

TEST(ReplayTest, SeekGivesTheHashRecordedThereForwardAndBack) {
  const auto replay = recordLevel(1200);
  HeadlessView view;
  game::ReplaySession session(replay, {}, view);
  // At one checkpoint every 60 frames, index 10 of a 1,200-frame recording is frame 660 and index
  // 2 is frame 180, so the second seek has to go backwards.
  const auto& mid = replay->checkpoints[replay->checkpoints.size() / 2];
  const auto& early = replay->checkpoints[2];
  session.seekNow(mid.frame);
  EXPECT_EQ(session.frame(), mid.frame);
  EXPECT_EQ(session.world().stateHash(), mid.hash);
  // Back: the level starts again from its recorded beginning in a fresh world.
  session.seekNow(early.frame);
  EXPECT_EQ(session.frame(), early.frame);
  // The world is asked for again instead of being kept from above, because seeking back has
  // replaced it.
  EXPECT_EQ(session.world().stateHash(), early.hash);
  EXPECT_FALSE(session.player().divergedAt());
}

TEST(ReplayTest, TakeOverContinuesTheLevelLiveFromTheMomentReached) {
  const auto replay = recordLevel(900);
  HeadlessView view;
  game::ReplaySession session(replay, {}, view);
  session.seekNow(600);
  // Read before the takeover, to show below that the live game continues this count instead of
  // starting from zero.
  const auto before = game::CampaignState::of(session.world()).unitDestroyed;
  session.takeOver();
  EXPECT_FALSE(session.step()) << "the recording no longer plays";
  // Seed 99 differs from the recording's default of 4, so the live player is not set up as a
  // repeat of the recorded one.
  auto& player = session.world().addSystem<game::CampaignAutoplayer>(99);
  // At most 7,200 further frames, two minutes of play, so an undecided level ends the loop and
  // fails the last check.
  for (int i = 0; i < 60 * 120 && !game::CampaignState::of(session.world()).GameIsFinished; ++i) {
    // The test drives the live part itself, so it has to open the input frame before each step.
    view.pumpEvents(session.world());
    session.stepLive(1.0 / 60.0);
  }
  EXPECT_GT(player.ordersGiven(), 0) << "the live player's taps are acted on";
  EXPECT_EQ(session.world().scenes().activeScene().name, "level01One");
  EXPECT_GE(game::CampaignState::of(session.world()).unitDestroyed, before) << "the level's counters carry on";
  EXPECT_TRUE(game::CampaignState::of(session.world()).GameIsFinished) << "the level is played to its end";
}

TEST(ReplayTest, DamagedReplayFilesAreRefusedWithAClearMessage) {
  const auto good = game::encodeReplay(*recordLevel(120));
  // Gives the first n bytes; n must not exceed the length of the good encoding.
  auto truncated = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(n)); };
  auto flipped = good;
  // XOR with a non-zero value is certain to change the byte, and the length stays the same, so
  // only the checksum can tell.
  flipped[good.size() / 2] ^= 0x40;
  auto newer = good;
  // Byte 8 belongs to the format's version, and 9 is not one this program reads.
  newer[8] = 9;
  auto extra = good;
  extra.push_back(0);
  // Contents that pass the checksum but do not hold together: a forged frame count far past the data.
  game::Replay forged = *recordLevel(60);
  // 60 recorded frames put this checkpoint at frame 70. Encoding afterwards gives the file a
  // matching checksum, so only the check of the contents can find it.
  forged.checkpoints.push_back({forged.frames.size() + 10, 0});
  const auto badCheckpoint = game::encodeReplay(forged);
  const std::string text = "{\"scene\": \"level01One\"}";
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"empty", {}, "not a replay file"},
      {"foreign", std::vector<std::uint8_t>(text.begin(), text.end()), "not a replay file"},
      {"cut in its header", truncated(12), "cut short"},
      {"cut in its contents", truncated(good.size() / 2), "cut short"},
      {"one byte changed", flipped, "checksum does not match"},
      {"newer format", newer, "another version of the game"},
      {"bytes after its end", extra, "bytes after its end"},
      {"checkpoint past its end", badCheckpoint, "checkpoints out of order"},
  };
  TempDir data("damaged");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      game::decodeReplay(c.bytes, "x.replay");
      // Reached only if nothing was thrown. An exception of another type is not caught here and
      // fails the test too.
      ADD_FAILURE() << "accepted";
    } catch (const game::ReplayError& e) {
      // The second argument of decodeReplay is just the name to show in messages; no file called
      // x.replay exists.
      EXPECT_THAT(e.what(), testing::StartsWith("x.replay: "));
      EXPECT_THAT(e.what(), testing::HasSubstr(c.message));
    }
  }
  // The program says so in one line and does nothing else: no window, no store, no replay written.
  const fs::path file = data.path / "damaged.replay";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the program opens it.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(flipped.data()), static_cast<long>(flipped.size()));
  const fs::path dataDir = data.path / "data";
  const auto run = garrison("--replay \"" + file.string() + "\" --data-dir \"" + dataDir.string() + "\"");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.output, testing::HasSubstr("error: " + file.string() + ": damaged (its checksum does not match"));
  EXPECT_THAT(run.output, testing::Not(testing::HasSubstr("report:")));
  // The file is refused before the data folder is even created.
  EXPECT_FALSE(fs::exists(dataDir));
}

TEST(ReplayTest, TheNewestTwentyAreKept) {
  TempDir data("kept");
  game::Replay replay = *recordLevel(30);
  const fs::path folder = game::replayFolder(data.path);
  std::vector<fs::path> written;
  for (int i = 0; i < 23; ++i) {
    // Rising times give the replays a clear order: 1000 for the first up to 1022 for the last.
    replay.recordedAt = 1000 + i;
    written.push_back(game::storeReplay(replay, folder));
  }
  const auto kept = game::listReplays(folder);
  ASSERT_EQ(kept.size(), game::kKeptReplays);
  EXPECT_EQ(kept.front().file, written.back()) << "newest first";
  EXPECT_EQ(kept.front().recordedAt, 1022);
  EXPECT_EQ(kept.back().recordedAt, 1003);
  // 23 stored less 20 kept leaves the three oldest, 1000 to 1002, whose files must be gone from
  // the disk.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(fs::exists(written[static_cast<std::size_t>(i)]));
}

}  // namespace
