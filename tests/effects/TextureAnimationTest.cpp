// Texture windows that move: sprite-sheet frames and scrolling textures.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/effects/AnimatedTextureUV.h"
#include "game/effects/ScrollingUVs.h"

namespace {

// A moment in game time, with the sheet index and texture offset that must show then. The name
// becomes the test's suffix.
struct FrameCase {
  const char* name;
  double seconds;
  int frame;
  glm::vec2 offset;
};

class SpriteSheetFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(SpriteSheetFrameTest, FramesRunLeftToRightTopRowFirst) {
  const FrameCase c = GetParam();
  engine::World world;
  auto& sheet = world.createObject("explosion");
  auto& renderer = sheet.addComponent<engine::MeshRenderer>();
  auto& uv = sheet.addComponent<game::AnimatedTextureUV>();
  // Four columns and two rows, so one picture covers a quarter of the width and half of the
  // height. That is the scale checked below for all the cases.
  uv.uvAnimationTileX = 4;
  uv.uvAnimationTileY = 2;
  // Whole frames of 0.25 s or less, so the game time lands exactly on the case's time.
  for (double t = 0.0; t < c.seconds - 1e-9; t += 0.25) world.frame(std::min(0.25, c.seconds - t));
  // Stops here if the clock is off, as the index and offset below would then fail for a misleading
  // reason.
  ASSERT_NEAR(world.time().time(), c.seconds, 1e-6);
  EXPECT_EQ(uv.index, c.frame);
  const engine::Material& m = renderer.material();
  // The offset's y is measured from the bottom, so the top row has 0.5 and the lower row 0. Frame
  // 5 is column 1 of the lower row: x = 1 / 4 = 0.25, y = 0.
  EXPECT_NEAR(m.mainTextureOffset().x, c.offset.x, 1e-6);
  EXPECT_NEAR(m.mainTextureOffset().y, c.offset.y, 1e-6);
  EXPECT_NEAR(m.mainTextureScale().x, 0.25f, 1e-6);
  EXPECT_NEAR(m.mainTextureScale().y, 0.5f, 1e-6);
}

// At ten frames a second 0.35 s falls inside frame 3, and 0.85 s inside frame 8, which wraps to 0
// on a sheet of eight. Four of the times lie in the middle of a frame, away from rounding at its
// edges; 0.5 s sits right on the start of frame 5.
INSTANTIATE_TEST_SUITE_P(FourByTwoAtTenFps, SpriteSheetFrameTest,
                         ::testing::Values(FrameCase{"FirstFrame", 0.05, 0, {0.0f, 0.5f}},
                                           FrameCase{"LastOfTopRow", 0.35, 3, {0.75f, 0.5f}},
                                           FrameCase{"HalfASecond", 0.5, 5, {0.25f, 0.0f}},
                                           FrameCase{"LastFrame", 0.75, 7, {0.75f, 0.0f}},
                                           FrameCase{"WrapsAfterEight", 0.85, 0, {0.0f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Members are initialized in the order they are declared, and each initializer uses one above it,
// so world must come first and water before its two components.
struct ScrollFixture : ::testing::Test {
  engine::World world;
  engine::GameObject& water = world.createObject("water");
  engine::MeshRenderer& renderer = water.addComponent<engine::MeshRenderer>();
  game::ScrollingUVs& scroll = water.addComponent<game::ScrollingUVs>();

  // The argument counts tenths of a second, one frame for each: runSeconds(10) is one second.
  void runSeconds(int tenths) {
    for (int i = 0; i < tenths; ++i) world.frame(0.1);
  }
};

TEST_F(ScrollFixture, MainTextureAndBumpMapScrollTogetherAtTheRate) {
  scroll.uvAnimationRate = {0.5f, -0.25f};
  runSeconds(10);
  EXPECT_NEAR(renderer.material().textureOffset("_MainTex").x, 0.5f, 1e-4);
  // The offset is not wrapped into 0 to 1; a negative rate simply leads to a negative offset.
  EXPECT_NEAR(renderer.material().textureOffset("_MainTex").y, -0.25f, 1e-4);
  EXPECT_NEAR(renderer.material().textureOffset("_BumpMap").x, 0.5f, 1e-4);
  EXPECT_NEAR(renderer.material().textureOffset("_BumpMap").y, -0.25f, 1e-4);
}

TEST_F(ScrollFixture, BumpMapStaysWhenScrollBumpIsOff) {
  scroll.ScrollBump = false;
  runSeconds(10);
  // The rate is left at its default, which moves x by 1 a second.
  EXPECT_NEAR(renderer.material().textureOffset("_MainTex").x, 1.0f, 1e-4);
  EXPECT_EQ(renderer.material().textureOffset("_BumpMap"), glm::vec2(0.0f));
}

TEST_F(ScrollFixture, SwitchedOffRendererKeepsItsTextureButTheOffsetKeepsGrowing) {
  // While the renderer is off its texture is not written, but the component goes on adding up the
  // offset.
  renderer.setEnabled(false);
  runSeconds(10);
  EXPECT_EQ(renderer.material().textureOffset("_MainTex"), glm::vec2(0.0f));
  renderer.setEnabled(true);
  runSeconds(1);
  // 1.0 gathered while switched off plus 0.1 from this frame. The texture is where it would have
  // been without the break.
  EXPECT_NEAR(renderer.material().textureOffset("_MainTex").x, 1.1f, 1e-4);
}

TEST_F(ScrollFixture, SecondMaterialScrollsOnThisRendererOnly) {
  auto shared = std::make_shared<engine::Material>();
  renderer.sharedMaterials = {std::make_shared<engine::Material>(), shared};
  auto& other = world.createObject("other water").addComponent<engine::MeshRenderer>();
  // Both renderers point to the very same two materials, so a write to a shared one would show up
  // on the other renderer.
  other.sharedMaterials = renderer.sharedMaterials;
  scroll.materialIndex = 1;
  runSeconds(10);
  EXPECT_NEAR(renderer.drawnMaterial(1)->textureOffset("_MainTex").x, 1.0f, 1e-4);
  // The scrolling happens on this renderer's own copy, and the shared original keeps its offset.
  EXPECT_EQ(shared->textureOffset("_MainTex"), glm::vec2(0.0f));
  EXPECT_EQ(other.drawnMaterial(1)->textureOffset("_MainTex"), glm::vec2(0.0f));
  // With materialIndex at 1, the first material must not move.
  EXPECT_EQ(renderer.drawnMaterial(0)->textureOffset("_MainTex"), glm::vec2(0.0f));
}

}  // namespace
