// --nav-debug in a real window on a virtual display: the showcase's crowd with the mesh, paths and
// corners drawn over it. Skipped where no virtual display can be started.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

namespace nav_test {
namespace {

// Share of pixels of the path colour (a strong magenta, found nowhere else in the scene) in a screenshot of the showcase.
double pathShare(const std::string& flags, const std::filesystem::path& shot) {
  const std::string command = "xvfb-run -a " + std::string(GARRISON_EXECUTABLE) +
                              " --scene nav_showcase --frames 40 --width 480 --height 270 " + flags +
                              " --screenshot " + shot.string() + " --data-dir " + shot.parent_path().string() +
                              " > /dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return -1.0;
  SDL_Surface* loaded = IMG_Load(shot.string().c_str());
  if (!loaded) return -1.0;
  SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  long magenta = 0;
  const auto* pixels = static_cast<const Uint8*>(image->pixels);
  for (int y = 0; y < image->h; ++y)
    for (int x = 0; x < image->w; ++x) {
      const Uint8* p = pixels + y * image->pitch + x * 4;
      magenta += p[0] > 200 && p[1] < 110 && p[2] > 170;
    }
  const double share = static_cast<double>(magenta) / (image->w * image->h);
  SDL_FreeSurface(image);
  return share;
}

TEST(NavDebugWindowTest, TheFlagDrawsPathsOverTheCrowd) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const auto dir = std::filesystem::temp_directory_path() / ("garrison-navdebug-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const double with = pathShare("--nav-debug", dir / "with.png");
  const double without = pathShare("", dir / "without.png");
  std::filesystem::remove_all(dir);
  ASSERT_GE(with, 0.0) << "the window run failed";
  ASSERT_GE(without, 0.0) << "the window run failed";
  EXPECT_GT(with, 0.005);
  EXPECT_LT(without, 0.0005);
}

}  // namespace
}  // namespace nav_test
