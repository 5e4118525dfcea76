// The campaign's three difficulties: the menu row that chooses and saves one, the commanders of a shipped
// level taking that difficulty's values from the level, Normal leaving a run exactly as it was, and the
// choice kept from one start of the game to the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "FlowWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/campaign/opponents/Difficulty.h"
#include "game/campaign/opponents/enemyMastermind.h"
#include "game/campaign/opponents/outlanderMastermind.h"
#include "game/menus/difficultyChoice.h"
#include "support/CommandRun.h"

namespace flow_test {
namespace {

using game::Difficulty;

class DifficultyTest : public FlowWorld {
 protected:
  void enter(const std::string& scene) {
    world.scenes().loadNow(scene);
    frames(1);
  }
  std::string scene() { return world.scenes().activeScene().name; }
  std::string hint() { return world.find("difficultyHint")->getComponent<engine::TextMesh>()->text; }
  /// The button is drawn as the chosen one.
  bool shownChosen(const char* button) {
    const auto* row = world.findObjectOfType<game::difficultyChoice>();
    return row && row->chosenMaterial &&
           world.find(button)->getComponent<engine::Renderer>()->sharedMaterial() == row->chosenMaterial;
  }
};

TEST_F(DifficultyTest, ShippedLevelCommandersTakeTheChosenDifficultysValues) {
  // level05One: enemy every 4.2 s, outlanders every 5 s at Normal; Easy and Hard from the level's data.
  struct Case {
    const char* saved;  // nullptr: nothing saved
    float enemyPeriod, outlanderPeriod, share;
  } cases[] = {{nullptr, 4.2f, 5.0f, 1.0f},
               {"Normal", 4.2f, 5.0f, 1.0f},
               {"Easy", 6.3f, 7.5f, 0.75f},
               {"Hard", 2.52f, 3.0f, 1.2f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved ? c.saved : "nothing saved");
    engine::World fresh;
    fresh.scenes().loadBuildList();
    if (c.saved) game::setDifficulty(fresh, *game::difficultyNamed(c.saved));
    fresh.scenes().loadNow("level05One");
    const auto* enemy = fresh.findObjectOfType<game::enemyMastermind>();
    const auto* outlander = fresh.findObjectOfType<game::outlanderMastermind>();
    ASSERT_TRUE(enemy && outlander);
    EXPECT_FLOAT_EQ(enemy->checkPeriod, c.enemyPeriod);
    EXPECT_FLOAT_EQ(outlander->checkPeriod, c.outlanderPeriod);
    EXPECT_FLOAT_EQ(enemy->attackShare, c.share);
    EXPECT_FLOAT_EQ(outlander->attackShare, c.share);
  }
}

TEST_F(DifficultyTest, TheMenuRowChoosesSavesAndShowsTheChoice) {
  enter("menu-c#");
  EXPECT_TRUE(shownChosen("normalButton")) << "Normal until chosen";
  EXPECT_FALSE(shownChosen("hardButton"));
  EXPECT_EQ(hint(), "The campaign as it was made.");
  tap(*world.find("hardButton"));
  EXPECT_EQ(game::difficulty(world), Difficulty::Hard);
  EXPECT_EQ(world.prefs().getInt("campaignDifficulty", -1), 2);
  EXPECT_TRUE(shownChosen("hardButton"));
  EXPECT_FALSE(shownChosen("normalButton"));
  EXPECT_EQ(hint(), "The commanders attack sooner and harder.");
  seconds(1.0);
  EXPECT_EQ(scene(), "menu-c#") << "choosing leaves the menu where it is";
  // Back in the menu later, the row shows what was saved.
  enter("menu-c#");
  EXPECT_TRUE(shownChosen("hardButton"));
}

TEST(DifficultyRun, NormalPlaysAsBeforeAndTheChoiceOutlivesTheProgram) {
  const std::string base = ::testing::TempDir() + "difficulty_run_" + std::to_string(::getpid()) + "_";
  const auto run = [&](const std::string& folder, const std::string& extra) {
    return test_support::runCommand(std::string(GARRISON_EXECUTABLE) +
                                    " --headless --scene level03One --autoplay --seed 2 --frames 1500 --data-dir " +
                                    base + folder + " " + extra + " 2>/dev/null").output;
  };
  const auto hashOf = [](const std::string& out) {
    const auto at = out.find("report: state_hash=");
    return at == std::string::npos ? std::string() : out.substr(at, 36);
  };
  for (const char* folder : {"unsaved", "normal", "easy", "kept"}) std::filesystem::remove_all(base + folder);
  const std::string unsaved = run("unsaved", "");
  ASSERT_FALSE(hashOf(unsaved).empty()) << unsaved;
  EXPECT_EQ(hashOf(run("normal", "--difficulty normal")), hashOf(unsaved));
  EXPECT_NE(hashOf(run("easy", "--difficulty easy")), hashOf(unsaved));
  // Chosen once, kept by the data folder.
  run("kept", "--difficulty hard");
  EXPECT_NE(run("kept", "").find("report: difficulty=Hard\n"), std::string::npos);
  for (const char* folder : {"unsaved", "normal", "easy", "kept"}) std::filesystem::remove_all(base + folder);
}

}  // namespace
}  // namespace flow_test
