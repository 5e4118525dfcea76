// The window front end run for real on a virtual display: a screenshot of the showcase and the frame
// benchmark line. Skipped where no virtual display can be started.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/CommandRun.h"

namespace {

using ProcessRun = test_support::CommandRun;

ProcessRun runInWindow(const std::string& args) {
  const std::string command = "xvfb-run -a " + std::string(GARRISON_EXECUTABLE) + " " + args + " 2>&1";
  return test_support::runCommand(command);
}

class WindowRunTest : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    dataDir = std::filesystem::temp_directory_path() / ("garrison-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataDir);
  }
  void TearDown() override { std::filesystem::remove_all(dataDir); }
  std::filesystem::path dataDir;
};

TEST_F(WindowRunTest, ScreenshotShowsTheDrawnFrame) {
  const auto shot = dataDir / "shot.png";
  const ProcessRun run = runInWindow("--scene engine_showcase --frames 5 --width 640 --height 360 --screenshot " +
                                     shot.string() + " --data-dir " + dataDir.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  SDL_Surface* loaded = IMG_Load(shot.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->w, 640);
  EXPECT_EQ(image->h, 360);
  // A frame with a scene, texts and an interface has many colours; a blank or black one has one.
  std::set<Uint32> colours;
  for (int y = 0; y < image->h; y += 3)
    for (int x = 0; x < image->w; x += 3)
      colours.insert(static_cast<const Uint32*>(image->pixels)[y * (image->pitch / 4) + x]);
  SDL_FreeSurface(image);
  EXPECT_GT(colours.size(), 200u);
}

TEST_F(WindowRunTest, BenchmarkPrintsMedianAndNinetyFifthPercentile) {
  const ProcessRun run = runInWindow("--scene engine_showcase --bench-frames 20 --width 320 --height 180 --data-dir " +
                                     dataDir.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("frame_ms: median="), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(" p95="), std::string::npos) << run.output;
}

}  // namespace
