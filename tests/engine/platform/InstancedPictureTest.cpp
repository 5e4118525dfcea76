// Instanced batches draw the same picture as one draw per renderer: a small field of posed figures and
// overlapping see-through boxes, drawn on a virtual display both ways and compared pixel by pixel.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/CommandRun.h"

namespace {

namespace fs = std::filesystem;

using ProcessRun = test_support::CommandRun;

ProcessRun runInWindow(const std::string& args) {
  const std::string command = "xvfb-run -a " + std::string(GARRISON_EXECUTABLE) + " " + args + " 2>&1";
  return test_support::runCommand(command);
}

int drawCalls(const std::string& output) {
  const auto at = output.find("draw_calls: ");
  return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + 12);
}

// The figures hold one pose (clips of single keys), so the picture does not depend on frame times.
const char* kHold = R"([{"name": "Hold", "curves": [
  {"path": "Hips/LegL", "property": "rotation", "keys": [[0, -30, 0, 0]]},
  {"path": "Hips/LegR", "property": "rotation", "keys": [[0, 25, 0, 0]]},
  {"path": "Hips/Torso/ArmR", "property": "rotation", "keys": [[0, -120, 0, 10]]},
  {"path": "Hips/Torso/ArmL", "property": "rotation", "keys": [[0, -60, 20, 0]]}]}])";

class InstancedPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
      GTEST_SKIP() << "no virtual display can be made here (xvfb-run is not installed): the pictures were not compared";
    dir = fs::temp_directory_path() / ("garrison-instanced-" + std::to_string(::getpid()));
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "scenes");
    fs::create_directories(assets / "materials" / "glass");
    fs::create_directories(assets / "templates");
    const fs::path source = GARRISON_SOURCE_ASSETS;
    fs::create_directory_symlink(source / "figures", assets / "figures");
    fs::create_directory_symlink(source / "materials" / "figures", assets / "materials" / "figures");
    fs::create_directory_symlink(source / "templates" / "figures", assets / "templates" / "figures");
    write("scenes/build.json", R"({"scenes": ["picture"]})");
    write("materials/glass/red.json", R"({"shader": "unlitTransparent", "color": [1, 0.2, 0.2, 0.5]})");
    write("materials/glass/blue.json", R"({"shader": "litTransparent", "color": [0.2, 0.3, 1, 0.5]})");
  }
  // With `recolour`, some figures' torsos turn white when the scene starts: those renderers get materials
  // of their own, as a flag that turns red does.
  void writeScene(bool recolour) {
    std::string objects = R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -7], "rotation": [18, 0, 0],
       "components": [{"type": "Camera", "fieldOfView": 50, "backgroundColor": [0.5, 0.6, 0.8, 1]}]},
      {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "lightType": "directional"}]},
      {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "plane", "materials": ["materials/figures/ground.json"]}]})";
    for (int i = 0; i < 12; ++i) {
      const char* kind = i % 3 == 2 ? "archer" : "soldier";
      objects += ", {\"template\": \"templates/figures/" + std::string(kind) + ".json\", \"name\": \"F" +
                 std::to_string(i) + "\", \"position\": [" + std::to_string(-3.3 + 1.2 * (i % 6)) + ", 0, " +
                 std::to_string(i < 6 ? 0.0 : 1.6) + "], \"rotation\": [0, " + std::to_string(140 + 15 * i) +
                 ", 0], \"components\": [{\"type\": \"Animation\", \"clip\": \"Hold\", \"clips\": " + kHold + "}]" +
                 (recolour && i % 4 == 1 ? R"(, "children": [{"name": "Hips", "children": [{"name": "Torso",
                    "components": [{"type": "resetMaterialColor"}]}]}])" : "") + "}";
    }
    // See-through boxes in a row toward the camera, the two colours taking turns: each must blend over the
    // one behind it.
    for (int i = 0; i < 6; ++i)
      objects += ", {\"name\": \"Glass" + std::to_string(i) + "\", \"position\": [" + std::to_string(-0.4 + 0.25 * i) +
                 ", 1.2, " + std::to_string(-1.0 - 0.4 * i) + "], \"scale\": [0.8, 0.8, 0.1], \"components\": " +
                 "[{\"type\": \"MeshRenderer\", \"mesh\": \"cube\", \"materials\": [\"materials/glass/" +
                 (i % 2 ? "blue" : "red") + ".json\"]}]}";
    write("scenes/picture.json", "{\"objects\": [" + objects + "]}");
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }
  void write(const std::string& path, const std::string& text) { std::ofstream(dir / "assets" / path) << text; }

  // Draws the scene and returns its pixels (ABGR), or skips when no window can be had.
  SDL_Surface* draw(const std::string& name, const std::string& extra, int& calls) {
    const fs::path shot = dir / (name + ".png");
    const ProcessRun run = runInWindow("--assets " + (dir / "assets").string() + " --data-dir " + dir.string() +
                                       " --scene picture --bench-frames 4 --width 320 --height 180 --screenshot " +
                                       shot.string() + " " + extra);
    if (run.exitCode != 0 && run.output.find("needs a window") != std::string::npos) return nullptr;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    calls = drawCalls(run.output);
    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError() << "\n" << run.output;
    if (!loaded) return nullptr;
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    return image;
  }

  fs::path dir;
};

TEST_F(InstancedPictureTest, BatchesDrawTheSamePictureAsSeparateDraws) {
  int batchedCalls = 0, separateCalls = 0, plainCalls = 0;
  writeScene(false);
  SDL_Surface* plain = draw("plain", "", plainCalls);
  if (!plain && !HasFailure()) GTEST_SKIP() << "no window could be opened on the virtual display: the pictures were not compared";
  ASSERT_NE(plain, nullptr);
  SDL_FreeSurface(plain);
  writeScene(true);
  SDL_Surface* batched = draw("batched", "", batchedCalls);
  ASSERT_NE(batched, nullptr);
  SDL_Surface* separate = draw("separate", "--separate-draws", separateCalls);
  ASSERT_NE(separate, nullptr);
  ASSERT_EQ(batched->w, separate->w);
  ASSERT_EQ(batched->h, separate->h);

  // Twelve figures of ten parts in two colours of tunic: one draw per part shape, not one per part.
  EXPECT_GT(separateCalls, 120);
  EXPECT_LT(batchedCalls, 30);
  // Torsos with colours of their own stay in the torsos' batch.
  EXPECT_EQ(batchedCalls, plainCalls);

  int differing = 0, total = batched->w * batched->h;
  for (int y = 0; y < batched->h; ++y)
    for (int x = 0; x < batched->w; ++x) {
      const auto* a = static_cast<const Uint8*>(batched->pixels) + y * batched->pitch + x * 4;
      const auto* b = static_cast<const Uint8*>(separate->pixels) + y * separate->pitch + x * 4;
      for (int c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > 6) {
          ++differing;
          break;
        }
    }
  SDL_FreeSurface(batched);
  SDL_FreeSurface(separate);
  // Only pixels where two faces meet at one depth may come out either way.
  EXPECT_LT(differing, total / 200) << differing << " of " << total << " pixels differ";
}

}  // namespace
