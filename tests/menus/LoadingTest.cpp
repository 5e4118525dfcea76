// Scene changes: the fade plane, the loading bar of the field-battle level selection, and the back key and
// back buttons of the menus.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/campaign/FloatText.h"
#include "game/menus/LockUnlockButton.h"
#include "game/menus/levelmenu.h"
#include "game/menus/levelselectmanager.h"
#include "game/menus/quitmenu.h"
#include "menus/FlowWorld.h"

namespace flow_test {
namespace {

using game::levelselectmanager;
using game::nowLoading;

/// Writes down a text as it stands at the end of each frame's routines.
struct TextRecorder final : engine::Behaviour {
  // A handle and not a plain pointer, because the text is destroyed with its scene; lateUpdate
  // tests it before reading.
  engine::Handle<engine::Text> text;
  std::vector<std::string>* out = nullptr;
  void lateUpdate() override {
    if (text && out) out->push_back(text->text);
  }
};

// Loads the game's menu scenes, or single templates, and steps frames until a change of scene, a
// fade or a saved value can be seen. Most scene changes come after a short wait, so the cases run
// enough frames for it and then compare the active scene's name. The loads_ list stays empty until
// countLoads is called.
class LoadingTest : public FlowWorld {
 protected:
  /// Counts the loads of each scene from now on.
  void countLoads() {
    // Loads made before this call are not counted, so a case can load its own starting scene
    // first.
    world.scenes().addSceneLoadedListener([this](const engine::SceneInfo& info) { loads_.push_back(info.name); });
  }
  int loadsOf(const std::string& name) const { return static_cast<int>(std::count(loads_.begin(), loads_.end(), name)); }
  // The key goes down in the first frame and stays down until the release, which takes a frame of
  // its own: a hold of 6 runs 7 frames.
  void hold(const std::string& key, int frameCount) {
    for (int i = 0; i < frameCount; ++i) {
      world.input().beginFrame(static_cast<float>(kFrame));
      if (i == 0) world.input().key(key, true);
      world.frame(kFrame);
    }
    world.input().beginFrame(static_cast<float>(kFrame));
    world.input().key(key, false);
    world.frame(kFrame);
  }

  std::vector<std::string> loads_;
};

TEST_F(LoadingTest, FadePlaneWaitsBelowTheSceneUntilAChangeIsComing) {
  // Set before the plane's first frame, to stand for a request left over from the scene before.
  game::MenusState::of(world).canFade = true;
  engine::GameObject& plane = copy("templates/menus/fadePlane.json");
  plane.transform().setPosition({1.0f, 2.0f, 3.0f});
  frames(1);
  EXPECT_FALSE(game::MenusState::of(world).canFade) << "a scene that starts clears the request of the last one";
  EXPECT_EQ(plane.transform().position(), glm::vec3(0.0f, -3.0f, 0.0f));
  EXPECT_EQ(plane.getComponent<engine::Renderer>()->material().color().a, 0.0f);
  EXPECT_EQ(plane.getComponent<engine::Renderer>()->material().color().r, 0.0f);
}

TEST_F(LoadingTest, FadeInStepsTwiceTheFrameTimeAndStopsAtOne) {
  engine::GameObject& plane = copy("templates/menus/fadePlane.json");
  // This first frame lets the plane start, which clears canFade; a request made before it would be
  // lost.
  world.frame(0.1);
  game::MenusState::of(world).canFade = true;
  std::vector<float> alphas;
  for (int i = 0; i < 8; ++i) {
    world.input().beginFrame(0.1f);
    world.frame(0.1);
    alphas.push_back(plane.getComponent<engine::Renderer>()->material().color().a);
  }
  EXPECT_EQ(plane.transform().position(), glm::vec3(0.0f, 7.5f, 0.0f));
  // Each step adds 2 * 0.1 = 0.2, so the fifth frame reaches 1 and the later ones must not go
  // beyond it.
  const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f, 1.0f, 1.0f};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(alphas[i], expected[i], 1e-5f) << i;
}

TEST(LoadingBarTest, BarReachesFullWhenTheEngineReachesNinetyPercent) {
  struct Case {
    float progress, bar;
    const char* text;
  };
  // The bar is the progress divided by 0.9 and held at 1: 0.45 gives 0.5, and 1.0 would give 1.11
  // without the limit.
  const Case cases[] = {{0.0f, 0.0f, "0%"}, {0.45f, 0.5f, "50%"}, {0.9f, 1.0f, "100%"}, {1.0f, 1.0f, "100%"}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(levelselectmanager::barValue(c.progress), c.bar) << c.progress;
    EXPECT_EQ(levelselectmanager::progressLabel(levelselectmanager::barValue(c.progress)), c.text) << c.progress;
  }
}

TEST_F(LoadingTest, LevelSelectionShowsTheLoadProgressUntilTheSceneChanges) {
  world.scenes().loadNow("levels");
  frames(1);
  auto* manager = world.findObjectOfType<levelselectmanager>();
  ASSERT_TRUE(manager);
  std::vector<std::string> texts;
  // Added after the level selection has started but before the load begins, so the first text
  // written down is the one of the load's first frame.
  auto& recorder = world.createObject("Recorder").addComponent<TextRecorder>();
  recorder.text = manager->progressText;
  recorder.out = &texts;
  manager->loadLevel("menu");
  for (int i = 0; i < 10 && world.scenes().activeScene().name == "levels"; ++i) frames(1);
  EXPECT_EQ(world.scenes().activeScene().name, "menu");
  // One entry per frame of the load. The middle one is computed in float and formatted by the
  // game's own function, since a typed 33.3 would not match all its digits.
  const std::vector<std::string> expected{"0%", game::floatText(0.3f / 0.9f * 100.0f) + "%", "100%"};
  EXPECT_EQ(texts, expected);
}

TEST_F(LoadingTest, StartingAFieldBattleLevelWritesItAndOpensTheBattle) {
  world.scenes().loadNow("levels");
  frames(1);
  auto* manager = world.findObjectOfType<levelselectmanager>();
  ASSERT_TRUE(manager);
  EXPECT_FALSE(manager->LoadingBar->gameObject().activeSelf());
  ASSERT_TRUE(manager->battleOpen);
  EXPECT_FALSE(manager->battleNote->activeSelf());
  // Called directly, so the lock on the button of level 7, closed in a fresh store, plays no part.
  manager->StarGame("7");
  EXPECT_EQ(world.prefs().getString("VexCurrentLevel"), "7");
  EXPECT_FALSE(manager->LevelSlider->activeSelf());
  for (int i = 0; i < 30 && world.scenes().activeScene().name == "levels"; ++i) frames(1);
  EXPECT_EQ(world.scenes().activeScene().name, "GameScene");
}

TEST_F(LoadingTest, WithTheBattleSceneOnlyTheOpenLevelsCanBeStarted) {
  // Stored before the scene is loaded, because the buttons take their state from it when they
  // start.
  world.prefs().setString("VexUnlockedLevel", "2");
  world.scenes().loadNow("levels");
  frames(1);
  for (auto* lock : world.findObjectsOfType<game::LockUnlockButton>()) {
    const std::string& name = lock->gameObject().name();
    const bool open = name == "Level#1" || name == "Level#2";
    EXPECT_EQ(lock->gameObject().getComponent<engine::Button>()->interactable, open) << name;
  }
}

TEST_F(LoadingTest, TheChestIsOfferedOnceAndNotAgainUntilItsCoolDownHasPassed) {
  // A panel that cannot be found counts as not shown, so the lambda can be called whether or not
  // the scene has one.
  auto chestShown = [&] {
    auto* panel = world.find("reward_chest/chestPanel_H");
    return panel && panel->activeSelf();
  };
  world.scenes().loadNow("levels");
  seconds(0.5);
  EXPECT_TRUE(chestShown());
  // The same world is kept through both visits, since a new one could lose the record that the
  // chest has been offered.
  world.scenes().loadNow("menu");
  frames(1);
  world.scenes().loadNow("levels");
  seconds(0.5);
  EXPECT_FALSE(chestShown()) << "a second visit within the cool-down";
  // 900 frames of a third of a second make 300 s, without the 18000 frames that the usual step
  // would take.
  for (int i = 0; i < 900; ++i) {  // five minutes in long frames
    world.input().beginFrame(1.0f / 3.0f);
    world.frame(1.0 / 3.0);
  }
  world.scenes().loadNow("levels");
  seconds(0.5);
  EXPECT_TRUE(chestShown()) << "a visit after the cool-down";
}

TEST_F(LoadingTest, MenusSwitchSoundOnAndRestartTime) {
  for (const char* scene : {"menu", "levels", "quit", "start", "menu-c#", "levelSelection-c#"}) {
    // Brings back the state of a muted, paused level before each scene, so no scene passes on what
    // the previous one restored.
    world.prefs().setInt("soundEnabled", 0);
    world.time().setTimeScale(0.001f);
    engine::AudioListener::setVolume(world, 0.0f);
    world.scenes().loadNow(scene);
    frames(1);
    EXPECT_EQ(world.prefs().getInt("soundEnabled"), 1) << scene;
    EXPECT_EQ(world.time().timeScale(), 1.0f) << scene;
    EXPECT_EQ(engine::AudioListener::volume(world), 1.0f) << scene;
  }
}

TEST_F(LoadingTest, HoldingBackInTheMainMenuLoadsTheQuitSceneOnce) {
  world.scenes().loadNow("menu");
  countLoads();
  frames(1);
  // Held over several frames while the fade is already under way; a menu that answered the held
  // key in every frame would ask for the scene again and again.
  hold("escape", 6);
  EXPECT_TRUE(game::MenusState::of(world).canFade);
  seconds(1.0);
  EXPECT_EQ(world.scenes().activeScene().name, "quit");
  EXPECT_EQ(loadsOf("quit"), 1);
}

TEST_F(LoadingTest, BackKeyOfTheLevelSelectionGoesToTheMainMenu) {
  world.scenes().loadNow("levels");
  frames(1);
  hold("escape", 1);
  seconds(0.6);
  EXPECT_EQ(world.scenes().activeScene().name, "menu");
}

TEST_F(LoadingTest, QuitSceneLeavesReturnsOrOpensTheStorePage) {
  world.scenes().loadNow("quit");
  frames(1);
  auto* quit = world.findObjectOfType<game::quitmenu>();
  ASSERT_TRUE(quit);
  quit->RateUs();
  ASSERT_EQ(engine::QualitySettings::of(world).openedUrls().size(), 1u);
  EXPECT_EQ(engine::QualitySettings::of(world).openedUrls()[0], quit->storeLinks[0]);
  // Quitting is recorded as a request and does not end the test's process, so the answer "no" can
  // still be tried in the same scene.
  quit->Quit();
  EXPECT_TRUE(engine::QualitySettings::of(world).quitRequested());
  quit->NoButton();
  seconds(0.6);
  EXPECT_EQ(world.scenes().activeScene().name, "menu");
}

TEST_F(LoadingTest, BackButtonAndEscapeLeadBack) {
  world.scenes().loadNow("menu-c#");
  frames(1);
  tap(*world.find("BackButton"));
  // The checks at about 0.1 s and 0.2 s enclose the button's wait. The escape key further down has
  // none: the two frames of press are enough.
  seconds(0.1);
  EXPECT_EQ(world.scenes().activeScene().name, "menu-c#");
  seconds(0.1);
  EXPECT_EQ(world.scenes().activeScene().name, "start");

  world.scenes().loadNow("levelSelection-c#");
  frames(1);
  press("escape");
  EXPECT_EQ(world.scenes().activeScene().name, "menu-c#");
}

}  // namespace
}  // namespace flow_test

namespace flow_test {
namespace {

// Tests the field battle's pause menu without its scene: an empty object serves as the panel,
// which is all the menu needs to open and close.
class FieldPauseTest : public FlowWorld {
 protected:
  // The panel is assigned and hidden before any frame runs, so the menu finds it in place when it
  // starts.
  game::levelmenu& addMenu() {
    engine::GameObject& panel = world.createObject("PausePanel");
    auto& menu = world.createObject("LevelMenu").addComponent<game::levelmenu>();
    menu.pausemenu = &panel;
    panel.setActive(false);
    return menu;
  }
};

TEST_F(FieldPauseTest, PausePanelOpensOneSecondAfterTheStartAndOnTheBackKey) {
  game::levelmenu& menu = addMenu();
  // 54 frames, then 12 more: the checks fall at 0.9 s and 1.1 s, on both sides of the one-second
  // mark.
  seconds(0.9);
  EXPECT_FALSE(menu.pausemenu->activeSelf());
  seconds(0.2);
  EXPECT_TRUE(menu.pausemenu->activeSelf());
  // A full stop, unlike the campaign HUD's pause, which keeps a time scale of 0.001.
  EXPECT_EQ(world.time().timeScale(), 0.0f);

  menu.gameContinue();
  EXPECT_EQ(world.time().timeScale(), 1.0f);
  EXPECT_FALSE(menu.pausemenu->activeSelf());
  press("escape");
  EXPECT_EQ(world.time().timeScale(), 0.0f);
  EXPECT_TRUE(menu.pausemenu->activeSelf());
}

TEST_F(FieldPauseTest, PauseMenuButtonsLeadToTheFieldBattleScenes) {
  addMenu().nextlevel();
  frames(1);
  EXPECT_EQ(world.scenes().activeScene().name, "levels");
  // The first menu went away with its scene, so the second button needs a new one.
  addMenu().home();
  frames(1);
  EXPECT_EQ(world.scenes().activeScene().name, "menu");
}

}  // namespace
}  // namespace flow_test
