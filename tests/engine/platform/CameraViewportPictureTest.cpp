// Several cameras on one screen: a full-screen camera and a second one drawn into a box in the lower right
// corner, each drawing only the layers of its culling mask. Drawn on a virtual display and read back.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/CommandRun.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

class CameraViewportPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
      GTEST_SKIP() << "no virtual display can be made here (xvfb-run is not installed)";
    dir = fs::temp_directory_path() / ("garrison-cameras-" + std::to_string(::getpid()));
    fs::create_directories(dir / "assets" / "scenes");
    fs::create_directories(dir / "assets" / "materials");
    write("scenes/build.json", R"({"scenes": ["cameras"]})");
    write("materials/red.json", R"({"shader": "unlit", "color": [1, 0, 0, 1]})");
    write("materials/green.json", R"({"shader": "lit", "color": [0, 1, 0, 1]})");
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }
  void write(const std::string& path, const std::string& text) { std::ofstream(dir / "assets" / path) << text; }

  // The last frame's pixels (ABGR), or nullptr when no window could be opened.
  SDL_Surface* draw() {
    const fs::path shot = dir / "shot.png";
    const auto run = test_support::runCommand("xvfb-run -a " + std::string(GARRISON_EXECUTABLE) + " --assets " +
                                              (dir / "assets").string() + " --data-dir " + dir.string() +
                                              " --scene cameras --frames 3 --width 320 --height 180 --screenshot " +
                                              shot.string() + " 2>&1");
    if (run.exitCode != 0 && run.output.find("needs a window") != std::string::npos) return nullptr;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError() << "\n" << run.output;
    if (!loaded) return nullptr;
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    return image;
  }

  // Pixel at x from the left, y from the bottom.
  static Rgb at(const SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const Uint8*>(s->pixels) + (s->h - 1 - y) * s->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  static bool near(Rgb a, Rgb b) { return std::abs(a.r - b.r) < 12 && std::abs(a.g - b.g) < 12 && std::abs(a.b - b.b) < 12; }

  fs::path dir;
};

std::string describe(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

TEST_F(CameraViewportPictureTest, SecondCameraDrawsItsOwnLayerIntoItsBoxOverTheFirst) {
  // Both cameras look at the same two cubes: the red one on the default layer, the green one on layer 8,
  // which the main camera leaves out and the box camera alone draws. The sun, on the default layer,
  // lights the green cube all the same.
  const std::string camera = R"("position": [0, 0, -10], "components": [{"type": "Camera", "fieldOfView": 50, )";
  write("scenes/cameras.json", R"({"objects": [
    {"name": "Box camera", )" + camera + R"("depth": 1, "rect": [0.75, 0, 0.25, 0.25], "cullingMask": 256,
      "backgroundColor": [0.2, 0.2, 0.2, 1]}]},
    {"name": "Main Camera", "tag": "MainCamera", )" + camera + R"("cullingMask": 4294967039,
      "backgroundColor": [0, 0, 1, 1]}]},
    {"name": "Sun", "components": [{"type": "Light", "lightType": "directional", "intensity": 1}]},
    {"name": "Red", "position": [-2, 0, 0], "scale": [3, 3, 3],
     "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": ["materials/red.json"]}]},
    {"name": "Green", "layer": 8, "position": [2, 0, 0], "scale": [3, 3, 3],
     "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": ["materials/green.json"]}]}]})");
  SDL_Surface* image = draw();
  if (!image && !HasFailure()) GTEST_SKIP() << "no window could be opened on the virtual display";
  ASSERT_NE(image, nullptr);
  const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, grey{51, 51, 51};
  // The cubes' centres fall at 38% and 62% of the width, half-way up, in either camera's picture.
  struct Probe {
    const char* what;
    int x, y;
    Rgb expected;
  } probes[] = {
      {"red cube, main picture", 122, 90, red},
      {"green cube left out of the main picture", 198, 90, blue},
      {"main picture's corner", 8, 8, blue},
      {"main picture just left of the box", 236, 20, blue},
      {"main picture just above the box", 300, 49, blue},
      {"green cube in the box", 290, 22, green},
      {"red cube left out of the box", 270, 22, grey},
      {"box's corner", 317, 2, grey},
  };
  for (const Probe& p : probes) {
    const Rgb got = at(image, p.x, p.y);
    EXPECT_TRUE(near(got, p.expected)) << p.what << ": " << describe(got) << " instead of " << describe(p.expected);
  }
  SDL_FreeSurface(image);
}

}  // namespace
