// The generated pictures and sounds load as the game loads them and have the shapes the game relies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"

namespace {

namespace fs = std::filesystem;

// Loads generated materials and sounds through a world's asset loader and checks their shape. The
// world is pointed at the source asset folder, so the real files are tested and not fixtures.
// Materials are covered twice, by walking the folder and by building the expected names, so both a
// broken file and an absent one are noticed. Sounds come from a table of length limits.
struct GeneratedAssets : ::testing::Test {
  static engine::WorldConfig sourceAssets() {
    engine::WorldConfig config;
    config.assetsDir = GARRISON_SOURCE_ASSETS;
    return config;
  }
  engine::World world{sourceAssets()};

  // Takes a path relative to the generated materials folder, such as
  // "bases/base_neutral_ground_1.json".
  std::shared_ptr<const engine::Material> material(const std::string& path) {
    return world.assets().load<engine::Material>("materials/generated/" + path);
  }
};

TEST_F(GeneratedAssets, EveryMaterialLoadsAndShowsAPicture) {
  int count = 0;
  const fs::path root = fs::path(GARRISON_SOURCE_ASSETS) / "materials" / "generated";
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".json") continue;
    // The generic form uses forward slashes on each platform, matching the asset paths written by
    // hand elsewhere.
    const std::string path = fs::relative(entry.path(), root).generic_string();
    std::shared_ptr<const engine::Material> m;
    ASSERT_NO_THROW(m = material(path)) << path;
    ASSERT_NE(m->mainTexture(), nullptr) << path;
    EXPECT_GT(m->mainTexture()->width, 0) << path;
    ++count;
  }
  // The 24 is 4 sides × 2 kinds × 3 levels of base disc, and the 2 are the convoy sheets. Without
  // this floor an empty folder would pass, as the loop would check nothing.
  EXPECT_GE(count, 24 + 2);
}

TEST_F(GeneratedAssets, BaseDiscsExistForEverySideKindAndFortification) {
  for (const char* side : {"neutral", "captured", "enemy", "outlander"})
    for (const char* kind : {"ground", "aerial"})
      for (int level = 1; level <= 3; ++level) {
        const std::string name = std::string("bases/base_") + side + "_" + kind + "_" + std::to_string(level) + ".json";
        auto m = material(name);
        // Discs need square pictures.
        EXPECT_EQ(m->mainTexture()->width, m->mainTexture()->height) << name;
      }
}

TEST_F(GeneratedAssets, ConvoySheetsAreSixBySixSquareCellsStartingAtTheTopLeftCell) {
  for (const char* name : {"convoys/convoy_ground.json", "convoys/convoy_aerial.json"}) {
    auto m = material(name);
    const auto& t = *m->mainTexture();
    EXPECT_EQ(t.width, t.height) << name;
    // Six cells across must divide the width evenly, so that a cell is a whole number of pixels.
    EXPECT_EQ(t.width % 6, 0) << name;
    EXPECT_NEAR(m->mainTextureScale().x, 1.0f / 6, 1e-6) << name;
    // The vertical offset counts from the bottom, so 5/6 is where the top row of six begins. The
    // scale of 1/6 narrows the view to one cell.
    EXPECT_NEAR(m->mainTextureOffset().y, 5.0f / 6, 1e-6) << name;
  }
}

// Limits are in seconds and both ends are allowed.
struct SoundCase {
  const char* file;
  float shortest, longest;
};

// The asset fixture supplies the world, and the parameter interface supplies the row.
class GeneratedSoundTest : public GeneratedAssets, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(GeneratedSoundTest, SoundLoadsWithALengthThatSuitsItsUse) {
  const SoundCase c = GetParam();
  auto clip = world.assets().load<engine::AudioClip>(std::string("sounds/generated/") + c.file);
  // The clips share one format, a single channel at 22050 samples per second, so a 3 s clip holds
  // 66150 samples.
  EXPECT_EQ(clip->channels, 1);
  EXPECT_EQ(clip->frequency, 22050);
  EXPECT_GE(clip->length, c.shortest) << c.file;
  EXPECT_LE(clip->length, c.longest) << c.file;
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, GeneratedSoundTest,
    ::testing::Values(SoundCase{"battle_cry_charge.wav", 0.3f, 3}, SoundCase{"battle_cry_attack.wav", 0.3f, 3},
                      SoundCase{"battle_cry_go.wav", 0.3f, 3}, SoundCase{"battle_cry_victory.wav", 0.3f, 3},
                      SoundCase{"battle_cry_move_out.wav", 0.3f, 3}, SoundCase{"tank_engine_loop.wav", 1, 4},
                      SoundCase{"aircraft_engine_loop.wav", 1, 4},
                      // The siren overlay removes itself, and its sound, after 7.5 s.
                      SoundCase{"siren.wav", 3, 7.5f}, SoundCase{"tap.wav", 0.01f, 0.3f},
                      SoundCase{"menu_click.wav", 0.05f, 0.6f}, SoundCase{"badge_burst.wav", 0.5f, 3},
                      SoundCase{"music_menu_loop.wav", 20, 40}, SoundCase{"music_battle_loop.wav", 20, 40}),
    [](const auto& info) {
      // Test names allow no dots, so the extension is cut off, and the underscores go too:
      // "battle_cry_move_out.wav" becomes "battlecrymoveout". Files must still differ after that.
      std::string name = info.param.file;
      name = name.substr(0, name.find('.'));
      std::erase(name, '_');
      return name;
    });

}  // namespace
