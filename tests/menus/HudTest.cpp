// The campaign HUD: its place for the screen's aspect ratio, pause and resume by button and back key, the
// remembered sound switch, the scene buttons, and its parking spot once the level is decided.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "menus/FlowWorld.h"

namespace flow_test {
namespace {

using game::hudManagaer;
using Page = hudManagaer::Page;

// Runs the HUD template in a named, otherwise empty scene and works it through real taps and keys,
// then reads the page, time scale, listener and saved settings. Each case calls addHud first,
// because button and holderY go through the hud_ pointer it sets. That pointer is valid until the
// scene is replaced, so cases that load another scene stop using it afterwards.
class HudTest : public FlowWorld {
 protected:
  // The scene comes first because it replaces what was there; the camera is needed before any tap,
  // as screen points are computed through it. The closing frame lets the HUD start, so settings
  // and screen size that a case wants it to start with must be set before this call.
  hudManagaer& addHud(const std::string& scene = "level05One") {
    runScene(scene);
    addCamera();
    hud_ = copy("templates/menus/hud.json").getComponent<hudManagaer>();
    frames(1);
    return *hud_;
  }
  // Two buttons hang directly under the HUD, the others under its pause holder. The name must
  // exist there, since the result of find is dereferenced unchecked.
  engine::GameObject& button(const std::string& name) {
    if (name == "pauseBtn" || name == "speedBtn") return hud_->transform().find(name)->gameObject();
    return hud_->pauseHolder->transform().find(name)->gameObject();
  }
  // Height of the pause buttons: -5 while playing, 4 while paused.
  float holderY() const { return hud_->pauseHolder->transform().localPosition().y; }

  hudManagaer* hud_ = nullptr;
};

TEST(HudPlacementTest, AspectRatioBandsPlaceTheHud) {
  struct Case {
    float width, height, x;
  };
  // Stands for the x the HUD already has; getting it back means the ratio lies outside the bands
  // and the HUD is left where it is.
  const float kept = 3.0f;
  // The ratio 1.5 still belongs to the lower band and gives 8.88 - 3 * 0.17 = 8.37, while 1.49 is
  // already outside. Above, 1.78 is placed by the formula, but 2340/1080, about 2.17, keeps its x.
  const Case cases[] = {{1920, 1080, (1920.0f / 1080.0f - 1.67f) * 3.4f + 8.88f},  // about 9.246
                        {1280, 800, 8.88f - 3.0f * (1.67f - 1.6f)},               // 8.67
                        {1650, 1000, 8.88f},
                        {1500, 1000, 8.88f - 3.0f * (1.67f - 1.5f)},
                        {1490, 1000, kept},
                        {2340, 1080, kept},
                        {1024, 768, kept}};
  for (const Case& c : cases) EXPECT_NEAR(hudManagaer::placementX(c.width / c.height, kept), c.x, 1e-4f) << c.width;
}

TEST_F(HudTest, HudMovesOnlyAlongXForTheScreen) {
  // Set before the HUD exists, so that its first frame already places it for 1280/800 = 1.6.
  world.input().setScreenSize({1280.0f, 800.0f});
  hudManagaer& hud = addHud();
  EXPECT_NEAR(hud.transform().localPosition().x, 8.67f, 1e-4f);
  EXPECT_EQ(hud.transform().localPosition().y, 0.0f);
  EXPECT_EQ(hud.transform().localPosition().z, 5.14f);
}

TEST_F(HudTest, PauseButtonPausesAndResumeResumes) {
  hudManagaer& hud = addHud();
  EXPECT_EQ(holderY(), -5.0f);
  tap(button("pauseBtn"));
  EXPECT_EQ(hud.currentPage, Page::PAUSE);
  // Nearly stopped but not zero, so waits counted in game time still run out during a pause.
  EXPECT_FLOAT_EQ(world.time().timeScale(), 0.001f);
  EXPECT_EQ(engine::AudioListener::volume(world), 0.0f);
  EXPECT_TRUE(hud.pausePlane->activeSelf());
  // Page, time scale, volume and plane change in the frame of the tap, but the holder moves a
  // frame later. The same frame is needed before tapping a pause button, whose screen point is
  // taken from its current position.
  frames(1);
  EXPECT_EQ(holderY(), 4.0f);

  tap(button("_resume"));
  EXPECT_EQ(hud.currentPage, Page::PLAY);
  EXPECT_EQ(world.time().timeScale(), 1.0f);
  EXPECT_EQ(engine::AudioListener::volume(world), 1.0f);
  EXPECT_FALSE(hud.pausePlane->activeSelf());
  frames(1);
  EXPECT_EQ(holderY(), -5.0f);
}

TEST_F(HudTest, BackKeyPausesAndUnpauses) {
  hudManagaer& hud = addHud();
  press("escape");
  EXPECT_EQ(hud.currentPage, Page::PAUSE);
  EXPECT_TRUE(hud.shouldDisplay);
  press("escape");
  EXPECT_EQ(hud.currentPage, Page::PLAY);
  EXPECT_FALSE(hud.shouldDisplay);
}

TEST_F(HudTest, TouchAndMouseReleasedInOneFrameAreOneTap) {
  hudManagaer& hud = addHud();
  const glm::vec2 point = screenPointOf(button("pauseBtn"));
  // The mouse goes down one frame early, so that its release and the finger's fall into the same
  // frame at the same point.
  world.input().beginFrame(static_cast<float>(kFrame));
  world.input().mouseMove(point);
  world.input().mouseButton(0, true);
  world.frame(kFrame);
  world.input().beginFrame(static_cast<float>(kFrame));
  world.input().touchDown(0, point);
  world.input().touchUp(0, point);
  world.input().mouseButton(0, false);
  world.frame(kFrame);
  EXPECT_EQ(hud.currentPage, Page::PAUSE);
}

TEST_F(HudTest, SoundSwitchIsRememberedAndTwoTapsRestoreIt) {
  world.prefs().setInt("soundEnabled", 1);
  hudManagaer& hud = addHud();
  EXPECT_TRUE(game::MenusState::of(world).soundEnable);
  tap(button("pauseBtn"));
  frames(1);
  // Reads the texture anew at each call, because the HUD swaps it between the checks.
  auto texture = [&] { return hud.soundButton->getComponent<engine::Renderer>()->material().mainTexture(); };
  EXPECT_EQ(texture(), hud.soundBtnTextures[0]);

  tap(button("_sound"));
  EXPECT_FALSE(game::MenusState::of(world).soundEnable);
  EXPECT_EQ(world.prefs().getInt("soundEnabled"), 0);
  // The tap changes the flag and the stored value at once; the listener's pause and the button's
  // picture follow in the next frame.
  frames(1);
  EXPECT_TRUE(engine::AudioListener::pause(world));
  EXPECT_EQ(texture(), hud.soundBtnTextures[1]);

  tap(button("_sound"));
  EXPECT_TRUE(game::MenusState::of(world).soundEnable);
  EXPECT_EQ(world.prefs().getInt("soundEnabled"), 1);
  frames(1);
  EXPECT_FALSE(engine::AudioListener::pause(world)) << "the sound setting rules the listener's pause, even paused";
}

// Nothing has written soundEnabled here, so the HUD finds no stored setting and starts silent,
// unlike the case above, which stores 1 first.
TEST_F(HudTest, HudCreatedBeforeAnyMenuStartsWithSoundOff) {
  addHud();
  EXPECT_FALSE(game::MenusState::of(world).soundEnable);
  EXPECT_TRUE(engine::AudioListener::pause(world));
}

TEST_F(HudTest, ReplayTintsTheButtonAndReloadsAfterItsWaitInGameTime) {
  hudManagaer& hud = addHud("level01One");
  // The reloaded scene has the same name, so the name cannot show that a reload happened. The
  // handle can: it turns false when the old HUD is destroyed.
  engine::Handle<hudManagaer> first(&hud);
  tap(button("pauseBtn"));
  frames(1);
  engine::GameObject& replay = button("_replay");
  tap(replay);
  EXPECT_EQ(replay.getComponent<engine::Renderer>()->material().color(), engine::Color(1, 0, 0, 1));
  seconds(0.1);
  EXPECT_TRUE(first) << "0.0002 s of game time at a time scale of 0.001 is 0.2 s";
  // Brings the wait to about 0.3 s after the tap, past the 0.2 s after which the reload is due.
  seconds(0.2);
  EXPECT_FALSE(first);
  EXPECT_EQ(world.scenes().activeScene().name, "level01One");
}

TEST_F(HudTest, MenuAndBackButtonsLoadTheirScenes) {
  struct Case {
    const char* button;
    const char* scene;
  };
  const Case cases[] = {{"_menu", "menu-c#"}, {"_back", "levelSelection-c#"}};
  for (const Case& c : cases) {
    // The case before has left its HUD scene; a new world also drops its paused time scale and
    // menu state, while the saved settings carry over.
    newWorld();
    world.prefs().setString("previousLevel", "levelSelection-c#");
    addHud();
    tap(button("pauseBtn"));
    frames(1);
    tap(button(c.button));
    seconds(0.5);
    EXPECT_EQ(world.scenes().activeScene().name, c.scene) << c.button;
  }
}

TEST_F(HudTest, DecidedLevelParksTheHud) {
  hudManagaer& hud = addHud();
  game::CampaignState::of(world).GameIsFinished = true;
  frames(1);
  // 8.88 is the x without any correction for the aspect ratio.
  EXPECT_EQ(hud.transform().localPosition(), glm::vec3(8.88f, 0.0f, 5.14f));
}

TEST_F(HudTest, SpeedButtonCyclesSavesAndLeavesThePauseAlone) {
  world.prefs().setInt("gameSpeed", 2);
  hudManagaer& hud = addHud();
  EXPECT_EQ(world.time().timeScale(), 2.0f) << "the saved speed holds from the first frame";
  auto caption = [&] { return hud.speedButton->getComponentInChildren<engine::TextMesh>()->text; };
  EXPECT_EQ(caption(), "2\u00d7");

  tap(button("speedBtn"));
  EXPECT_EQ(world.time().timeScale(), 3.0f);
  EXPECT_EQ(world.prefs().getInt("gameSpeed"), 3);
  tap(button("speedBtn"));
  EXPECT_EQ(world.time().timeScale(), 1.0f);
  EXPECT_EQ(caption(), "1\u00d7");

  // Moves from 1 to 2 before the pause, so that resuming to 2 shows the chosen speed coming back
  // and not just the normal one.
  tap(button("speedBtn"));
  tap(button("pauseBtn"));
  EXPECT_FLOAT_EQ(world.time().timeScale(), 0.001f) << "a pause stays a pause";
  tap(button("_resume"));
  EXPECT_EQ(world.time().timeScale(), 2.0f);

  // Written behind the HUD's back; UnPauseGame reads the store again, which is how the bad value
  // reaches it.
  world.prefs().setInt("gameSpeed", 9);
  hud.UnPauseGame();
  EXPECT_EQ(world.time().timeScale(), 1.0f) << "a speed out of range in the store reads as 1";
}

TEST_F(HudTest, PausePanelSwitchesTheArrivalForecastsAndRemembersIt) {
  hudManagaer& hud = addHud();
  auto caption = [&] { return hud.forecastSwitch->getComponentInChildren<engine::TextMesh>()->text; };
  tap(button("pauseBtn"));
  frames(1);
  EXPECT_EQ(caption(), "Arrival forecasts: on");
  tap(button("_forecasts"));
  // The default of 1 treats a missing key as switched on, matching the caption a fresh store
  // shows. The store changes with the tap, the caption one frame later.
  EXPECT_EQ(world.prefs().getInt("arrivalForecasts", 1), 0);
  frames(1);
  EXPECT_EQ(caption(), "Arrival forecasts: off");
  tap(button("_forecasts"));
  EXPECT_EQ(world.prefs().getInt("arrivalForecasts", 1), 1);
}

TEST_F(HudTest, ButtonSoundIsHeardWhileTheListenerIsMuted) {
  hudManagaer& hud = addHud();
  auto clip = std::make_shared<engine::AudioClip>();
  clip->length = 1.0f;
  // Pausing sets the listener's volume to 0, so the click can be heard only if its source ignores
  // that volume.
  hud.PauseGame();
  hud.playSfx(clip);
  const auto* source = hud.gameObject().getComponent<engine::AudioSource>();
  ASSERT_EQ(source->oneShots().size(), 1u);
  EXPECT_TRUE(source->ignoreListenerVolume);
}

}  // namespace
}  // namespace flow_test
