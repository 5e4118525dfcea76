// The engine's notice to the player: drawn over whatever runs, through scene changes, until its time is up
// or it is tapped.
#include <algorithm>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/NoticeBanner.h"

namespace ui_test {
namespace {

class NoticeBannerTest : public UiFixture {
 protected:
  bool drawn(const std::string& text) {
    const auto& commands = engine::UiSystem::of(world).drawList().commands;
    return std::any_of(commands.begin(), commands.end(), [&](const auto& c) { return c.text == text; });
  }
};

TEST_F(NoticeBannerTest, StaysOverSceneChangesUntilItsTimeIsUp) {
  const std::string text = "Your saved progress was damaged; 61 of 81 entries were recovered";
  engine::NoticeBanner::show(world, text).seconds = 1.0f;
  frame();
  EXPECT_TRUE(drawn(text));
  world.clearScene();
  frames(30);
  EXPECT_TRUE(drawn(text));
  frames(40);
  EXPECT_FALSE(drawn(text));
}

TEST_F(NoticeBannerTest, ATapOnItPutsItAway) {
  engine::NoticeBanner& banner = engine::NoticeBanner::show(world, "Another copy of the game is using this data folder");
  // The banner spans the top 10..74 pixels; input y grows upward from the bottom of the 600 px screen.
  script.tap(0.1, {400, 560});
  runScript();
  EXPECT_FALSE(banner.showing());
  EXPECT_FALSE(drawn("Another copy of the game is using this data folder"));
}

}  // namespace
}  // namespace ui_test
