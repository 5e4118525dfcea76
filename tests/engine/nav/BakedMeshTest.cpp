// Meshes baked ahead into a file beside the scene: used while they match the scene's geometry and
// settings, noticed and rebuilt when stale or damaged, made by the real command line.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshAgent.h"
#include "support/CommandRun.h"

namespace nav_test {
namespace {

namespace fs = std::filesystem;

// Each test works on its own copy of the scene files, because the tests bake into that folder,
// edit the level and damage the baked file.
class BakedMeshTest : public ::testing::Test {
 protected:
  fs::path assets;

  // A writable copy of the arena fixture.
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    assets = fs::temp_directory_path() / ("garrison-nav-" + std::to_string(::getpid()) + "-" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left under the same name, so that no old baked file
    // is picked up.
    fs::remove_all(assets);
    fs::create_directories(assets);
    fs::copy(GARRISON_TEST_FIXTURES "/nav", assets, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(assets); }

  fs::path bakedFile() const { return assets / "scenes/arena.navmesh"; }

  // Every call makes a new World, so the choice between the baked file and a rebuild is made
  // afresh from what is on disk.
  std::unique_ptr<engine::World> load() {
    engine::WorldConfig config;
    config.assetsDir = assets.string();
    auto world = std::make_unique<engine::World>(config);
    world->scenes().loadBuildList();
    world->scenes().loadNow("arena");
    return world;
  }

  // Writes the baked file from a world of its own, which is gone before the test loads the scene
  // again. A failed ASSERT leaves only this helper, not the test that called it.
  void bake() {
    auto world = load();
    ASSERT_EQ(engine::NavCrowd::of(*world).bake(), "");
    ASSERT_TRUE(fs::exists(bakedFile()));
  }

  std::vector<char> readBaked() const {
    std::ifstream in(bakedFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Replaces the whole file, so a shortened copy keeps no tail of the longer one before it.
  void writeBaked(const std::vector<char>& bytes) const {
    std::ofstream out(bakedFile(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // The agent of the arena walks around the wall: the mesh in use, whichever way it came, works.
  static void expectWalkable(engine::World& world) {
    auto* walker = world.find("Walker")->getComponent<engine::NavMeshAgent>();
    ASSERT_TRUE(walker->setDestination({8, 0, 0}));
    // Ten seconds of simulated time at 60 frames per second.
    for (int i = 0; i < 60 * 10; ++i) world.frame(1.0 / 60.0);
    EXPECT_LT(glm::distance(walker->transform().position(), glm::vec3(8, 0, 0)), 0.6f);
  }
};

TEST_F(BakedMeshTest, AMatchingBakedFileIsUsed) {
  bake();
  // Capturing starts after the bake, so only messages from the load below are counted.
  engine::log::Capture log;
  auto world = load();
  const auto& info = engine::NavCrowd::of(*world).meshInfo();
  EXPECT_TRUE(info.built);
  EXPECT_TRUE(info.fromBakedFile);
  EXPECT_EQ(log.count("Navigation mesh file"), 0);
  expectWalkable(*world);
}

TEST_F(BakedMeshTest, AStaleFileIsNoticedLoggedAndRebuilt) {
  bake();
  // The wall moves in the level data after the bake.
  const fs::path scene = assets / "scenes/arena.json";
  std::ifstream in(scene);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  // 21 is the length of the text being replaced. If the fixture no longer contains it, find
  // returns npos and replace throws, so the test cannot go on with an unchanged level.
  text.replace(text.find("\"position\": [0, 1, 0]"), 21, "\"position\": [2, 1, 0]");
  std::ofstream(scene) << text;

  engine::log::Capture log;
  auto world = load();
  const auto& info = engine::NavCrowd::of(*world).meshInfo();
  EXPECT_TRUE(info.built);
  EXPECT_FALSE(info.fromBakedFile);
  EXPECT_TRUE(log.contains("Navigation mesh file \"scenes/arena.navmesh\" is out of date")) << log.lines().size();
  expectWalkable(*world);
}

TEST_F(BakedMeshTest, ADamagedFileIsNeverTrusted) {
  bake();
  const std::vector<char> good = readBaked();
  // Makes sure that the cuts and byte offsets used below lie inside the file.
  ASSERT_GT(good.size(), 200u);
  // Refreshes the checksum (bytes 20..27, FNV-1a over the tile) so that a damage only a count check finds
  // gets past it.
  auto reseal = [](std::vector<char>& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t i = 28; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    // The checksum is stored lowest byte first.
    for (int i = 0; i < 8; ++i) bytes[20 + i] = static_cast<char>(h >> (8 * i));
  };
  struct Damage {
    const char* what;
    std::function<void(std::vector<char>&)> apply;
    const char* expected;
  };
  // The first four rows need no new checksum, since the size, the file's first bytes or the
  // checksum itself give them away. The last two carry a matching checksum, so only a comparison
  // of the counts with the data can find them.
  const Damage damages[] = {
      {"cut inside its header", [](auto& b) { b.resize(12); }, "shorter than its header"},
      {"cut inside its mesh", [](auto& b) { b.resize(b.size() - 40); }, "follow the header"},
      {"not a mesh file", [](auto& b) { b[0] = 'X'; }, "not a navigation mesh file"},
      {"a byte of the mesh flipped", [](auto& b) { b[b.size() / 2] ^= 0x5a; }, "checksum"},
      {"a polygon count raised, checksum redone",
       [&](auto& b) {
         // The tile starts at byte 28, and six 4-byte fields come before polyCount in Detour's
         // header, hence the 24. vertCount follows 4 bytes later.
         b[28 + 24] += 1;  // dtMeshHeader::polyCount
         reseal(b);
       },
       "detail mesh count does not match the polygons"},
      {"a vertex count raised, checksum redone",
       [&](auto& b) {
         b[28 + 28] += 1;  // dtMeshHeader::vertCount
         reseal(b);
       },
       "but it has"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // Each row starts from the undamaged bytes, so the damages do not pile up.
    std::vector<char> bytes = good;
    d.apply(bytes);
    writeBaked(bytes);
    engine::log::Capture log;
    auto world = load();
    const auto& info = engine::NavCrowd::of(*world).meshInfo();
    // A refused file must not leave the scene without a mesh: it is built from the geometry
    // instead.
    EXPECT_TRUE(info.built);
    EXPECT_FALSE(info.fromBakedFile);
    bool named = false;
    // Any logged line may carry the reason, so the test does not depend on how many lines there
    // are or on their order.
    for (const auto& line : log.lines()) named = named || line.find(d.expected) != std::string::npos;
    EXPECT_TRUE(named) << (log.lines().empty() ? "nothing logged" : log.lines().front());
  }
}

TEST_F(BakedMeshTest, ASceneLoadedAgainGetsAFreshMeshAndCrowd) {
  auto world = load();
  // Half a second of play puts the first crowd to use before the scene is replaced.
  for (int i = 0; i < 30; ++i) world->frame(1.0 / 60.0);
  world->scenes().loadNow("arena");
  auto& crowd = engine::NavCrowd::of(*world);
  // The scene has one agent. A count of 2 would mean that the one from the first load was still
  // registered.
  EXPECT_EQ(crowd.agentCount(), 1u);
  EXPECT_TRUE(crowd.meshInfo().built);
  expectWalkable(*world);
}

TEST_F(BakedMeshTest, TheBakeCommandWritesTheFileTheLoaderUses) {
  const std::string command =
      std::string(GARRISON_EXECUTABLE) + " --assets " + assets.string() + " --bake-navmesh arena 2>&1";
  // The bake runs in a separate process, so the file on disk is all that reaches the load below.
  // Error output is merged in and appears in the failure message.
  const auto [status, output] = test_support::runCommand(command);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("baked scenes/arena.navmesh:"), std::string::npos) << output;
  auto world = load();
  EXPECT_TRUE(engine::NavCrowd::of(*world).meshInfo().fromBakedFile);

  const std::string unknown =
      std::string(GARRISON_EXECUTABLE) + " --assets " + assets.string() + " --bake-navmesh nowhere >/dev/null 2>&1";
  // std::system returns a wait status, not the exit code, so the code has to be extracted before
  // it is compared.
  EXPECT_NE(WEXITSTATUS(std::system(unknown.c_str())), 0);
}

}  // namespace
}  // namespace nav_test
