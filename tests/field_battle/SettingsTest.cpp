// The settings menu: the first start writing every key from the engine and the controls, a second start
// keeping the choices, a camera speed of 0 counting as nothing stored, the dropdown mappings, the quality
// level putting the stored details back, the reset leaving progress alone, the panels and the pause.
#include <gtest/gtest.h>

#include "FieldWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "game/field_battle/Settings.h"

namespace field_test {
namespace {

// Builds a settings menu with its controls in the rig's world. The quality settings and the stored
// preferences belong to the world and not to the menu, so a test can destroy one menu, build
// another and see what the second takes from the store.
struct SettingsRig : FieldRig {
  engine::Dropdown* dropdown(const char* name) {
    auto& d = world.createObject(name).addComponent<engine::Dropdown>();
    // Six entries make positions 0 to 5 selectable in each dropdown, whether or not the setting
    // behind it gives all of them a meaning.
    d.options = {"0", "1", "2", "3", "4", "5"};
    return &d;
  }
  engine::Slider* slider(const char* name, float value, float max = 100.0f) {
    auto& s = world.createObject(name).addComponent<engine::Slider>();
    s.maxValue = max;
    // The value is set without notifying, so building a slider does not count as a choice by the
    // player.
    s.setValueWithoutNotify(value);
    return &s;
  }
  /// A menu whose controls start at the game's defaults; frames() runs its first frame.
  game::Settings& menu() {
    // The controls are assigned after the component is added, so they must all be in place before
    // the first frame, when the menu reads them. Data needed earlier, at waking, calls for an
    // object built inactive, as in the level data test.
    auto& s = world.createObject("Settings").addComponent<game::Settings>();
    s.qualityDropdown = dropdown("quality");
    s.antiAliasingDropdown = dropdown("aa");
    s.VsyncDropdown = dropdown("vsync");
    s.textureQualityDropdown = dropdown("texture");
    s.blendWeightsDropdown = dropdown("blend");
    s.anisotropicFilteringDropdown = dropdown("aniso");
    s.shadowCascadesDropdown = dropdown("cascades");
    s.shadowProjectionDropdown = dropdown("projection");
    s.brightnessSlider = slider("brightness", 0.4f, 1.0f);
    s.volumeSlider = slider("volume", 0.8f, 1.0f);
    s.shadowDistanceSlider = slider("shadow distance", 55.7f, 150.0f);
    s.camMoveSpeedSlider = slider("move", 20.0f);
    s.camZoomSpeedSlider = slider("zoom", 30.0f);
    s.camMouseSensitivitySlider = slider("sensitivity", 50.0f);
    s.camClampAngleSlider = slider("clamp", 80.0f, 90.0f);
    return s;
  }
  engine::QualitySettings& quality() { return engine::QualitySettings::of(world); }
  engine::Prefs& store() { return world.prefs(); }
};

struct SettingsTest : ::testing::Test, SettingsRig {};

TEST_F(SettingsTest, FirstStartWritesEveryKeyAndASecondStartKeepsTheChoices) {
  // The level goes first because choosing one puts back its own details and would overwrite the 4
  // cascades set next.
  quality().setQualityLevel(2);
  quality().shadowCascades = 4;
  store().setInt("VexUnlockedLevel", 7);
  game::Settings& s = menu();
  frames();
  for (std::string_view key : game::Settings::kKeys) EXPECT_TRUE(store().hasKey(key)) << key;
  EXPECT_EQ(store().getInt("QualityLevel"), 2);
  // The slider stands at 55.7 and the key holds an integer, so the fraction is cut off, not
  // rounded.
  EXPECT_EQ(store().getInt("shadowDistance"), 55);
  EXPECT_EQ(store().getInt("shadowCascades"), 2) << "an engine with 4 cascades stores 2";
  EXPECT_FLOAT_EQ(store().getFloat("camMoveSpeed"), 20.0f);
  EXPECT_FLOAT_EQ(state().movespeed, 20.0f);
  EXPECT_FLOAT_EQ(state().clampAngle, 80.0f);
  EXPECT_EQ(quality().ambientLight, engine::Color(0.4f, 0.4f, 0.4f, 1.0f));
  EXPECT_FLOAT_EQ(quality().masterVolume(), 0.8f);
  EXPECT_EQ(store().getInt("VexUnlockedLevel"), 7);

  // The player's choices, then a new battle scene over the same store.
  s.AntiAliasing(2);
  EXPECT_EQ(store().getInt("AntiAliasing"), 4);
  // The store keeps the dropdown position for cascades, not their number: position 1 means 2
  // cascades and position 2 means 4. Anti-aliasing differs in storing the sample count itself, so
  // position 2 is stored as 4.
  s.SetShadowCascades(2);
  EXPECT_EQ(quality().shadowCascades, 4);
  s.camMoveSpeedSlider->setValueWithoutNotify(35.0f);
  s.SetCamMoveSpeed();
  s.volumeSlider->setValueWithoutNotify(0.25f);
  s.SetVolume();
  // The old menu is destroyed and a frame run before the next one is built, so that two menus are
  // not at work on the same store.
  world.destroy(s.gameObject());
  frames();
  // The engine is moved away from the player's choices. The expectations after the second start
  // can then hold only if that menu applied the stored values.
  quality().antiAliasing = 0;
  quality().shadowCascades = 0;
  quality().setMasterVolume(1.0f);
  // The new controls stand at the defaults again, 20 for movement and 0.8 for volume, so 35 and
  // 0.25 can only have come from the store.
  game::Settings& again = menu();
  frames();
  EXPECT_EQ(quality().antiAliasing, 4);
  EXPECT_EQ(again.antiAliasingDropdown->value(), 2);
  EXPECT_EQ(quality().shadowCascades, 4);
  EXPECT_EQ(again.shadowCascadesDropdown->value(), 2);
  EXPECT_FLOAT_EQ(state().movespeed, 35.0f);
  EXPECT_FLOAT_EQ(again.camMoveSpeedSlider->value(), 35.0f);
  EXPECT_FLOAT_EQ(quality().masterVolume(), 0.25f);
  EXPECT_FLOAT_EQ(again.volumeSlider->value(), 0.25f);
}

TEST_F(SettingsTest, AStoredCameraSpeedOfZeroResetsEverythingAtTheNextStart) {
  // The zero speed alone sets off the reset. The other two settings hold valid values that differ
  // from the defaults, to show that they are replaced as well.
  store().setFloat("camMoveSpeed", 0.0f);
  store().setInt("AntiAliasing", 8);
  store().setFloat("volume", 0.1f);
  store().setInt("VexGold", 900);
  menu();
  frames();
  // Anti-aliasing falls back to what the engine has, while volume and camera speed fall back to
  // where their sliders stand.
  EXPECT_EQ(store().getInt("AntiAliasing"), quality().antiAliasing);
  EXPECT_FLOAT_EQ(store().getFloat("volume"), 0.8f);
  EXPECT_FLOAT_EQ(store().getFloat("camMoveSpeed"), 20.0f);
  EXPECT_EQ(store().getInt("VexGold"), 900) << "a reset keeps progress";
}

TEST_F(SettingsTest, DropdownMappings) {
  game::Settings& s = menu();
  frames();
  // Anti-aliasing: positions to samples; a position off the list stores nothing.
  s.AntiAliasing(3);
  EXPECT_EQ(store().getInt("AntiAliasing"), 8);
  EXPECT_EQ(quality().antiAliasing, 8);
  // Position 7 has no sample count, so the 8 stored by position 3 must remain.
  s.AntiAliasing(7);
  EXPECT_EQ(store().getInt("AntiAliasing"), 8);
  // A stored sample count the menu does not offer is applied as stored; the dropdown stays.
  store().setInt("AntiAliasing", 6);
  // Position 1 serves as a marker. Choosing a quality level applies the stored details again, and
  // as 6 samples match no position, the dropdown has nothing new to show and keeps the 1.
  s.antiAliasingDropdown->setValueWithoutNotify(1);
  s.SetQuality(1);
  EXPECT_EQ(quality().antiAliasing, 6);
  EXPECT_EQ(s.antiAliasingDropdown->value(), 1);

  s.SetBlendWeights(2);
  EXPECT_EQ(quality().skinWeights, engine::SkinWeights::FourBones);
  s.SetBlendWeights(5);  // stored, engine unchanged
  EXPECT_EQ(store().getInt("blendWeights"), 5);
  EXPECT_EQ(quality().skinWeights, engine::SkinWeights::FourBones);
  s.SetAnisotropicFiltering(0);
  EXPECT_EQ(quality().anisotropicFiltering, engine::AnisotropicFiltering::Disable);
  s.SetShadowProjection(0);
  EXPECT_EQ(quality().shadowProjection, engine::ShadowProjection::CloseFit);
  s.shadowDistanceSlider->setValueWithoutNotify(80.9f);
  s.SetShadowDistance();
  // The engine takes the slider's exact 80.9 while the store keeps 80. That is why the distance
  // reads 80.0 further down, once a quality level has brought the stored value back.
  EXPECT_FLOAT_EQ(quality().shadowDistance, 80.9f);
  EXPECT_EQ(store().getInt("shadowDistance"), 80);

  // A quality level puts back its own details; the stored ones are applied over them and shown.
  s.SetShadowCascades(1);
  s.VSync(0);
  s.SetQuality(4);
  EXPECT_EQ(store().getInt("QualityLevel"), 4);
  EXPECT_EQ(quality().qualityLevel(), 4);
  // The 2 cascades come from the stored position 1, not from level 4 itself.
  EXPECT_EQ(quality().shadowCascades, 2);
  EXPECT_EQ(quality().vSyncCount, 0);
  EXPECT_FLOAT_EQ(quality().shadowDistance, 80.0f);
  // Position 0 was stored well before the level change, so this shows that older choices are
  // applied again too.
  EXPECT_EQ(quality().anisotropicFiltering, engine::AnisotropicFiltering::Disable);
  EXPECT_EQ(s.shadowCascadesDropdown->value(), 1);

  s.Mute();
  EXPECT_FLOAT_EQ(quality().masterVolume(), 0.0f);
  EXPECT_FLOAT_EQ(s.volumeSlider->value(), 0.0f);
  // Muting is stored like any other volume, so the next start would find 0 as well.
  EXPECT_FLOAT_EQ(store().getFloat("volume"), 0.0f);
}

TEST_F(SettingsTest, PanelsAndOpeningPauseOnlyASinglePlayerBattle) {
  // No field of the menu is given this panel, yet it is expected to switch with the others, so the
  // menu must reach it by some way other than the pointers set below.
  engine::GameObject& general = world.createObject("General panel");
  engine::GameObject& music = world.createObject("Music panel");
  engine::GameObject& lighting = world.createObject("Lighting panel");
  engine::GameObject& cameraPanel = world.createObject("Camera panel");
  engine::GameObject& menuObject = world.createObject("Settings menu");
  game::Settings& s = menu();
  s.musicPanel = &music;
  s.lightingPanel = &lighting;
  s.cameraPanel = &cameraPanel;
  s.settingsMenu = &menuObject;
  frames();
  // The menu object is closed first, so that finding it active later proves that opening did it.
  menuObject.setActive(false);
  s.LightningPanelActive();
  EXPECT_FALSE(general.activeSelf());
  EXPECT_TRUE(lighting.activeSelf());
  EXPECT_FALSE(music.activeSelf());
  EXPECT_FALSE(cameraPanel.activeSelf());
  s.GeneralPanelActive();
  EXPECT_TRUE(general.activeSelf());
  EXPECT_FALSE(lighting.activeSelf());

  // Half speed is neither the paused 0 nor the normal 1, so both the pause and the restart show as
  // changes.
  world.time().setTimeScale(0.5f);
  s.openSettingsMenu();
  EXPECT_EQ(world.time().timeScale(), 0.0f);
  EXPECT_TRUE(menuObject.activeSelf());
  s.closeSettingsMenu();
  EXPECT_EQ(world.time().timeScale(), 1.0f) << "closing restarts time whatever it was";
  EXPECT_FALSE(menuObject.activeSelf());
  // With multiplayer set, the menu still opens but time has to keep running.
  s.multiplayer = true;
  s.openSettingsMenu();
  EXPECT_EQ(world.time().timeScale(), 1.0f);
  EXPECT_TRUE(menuObject.activeSelf());
}

TEST_F(SettingsTest, LevelDataQualityLevelsAndUnsupportedChoicesToldOnce) {
  // The capture must exist before the menu wakes, because the unsupported features may be reported
  // as soon as the stored details are applied.
  engine::log::Capture log;
  quality().unsupportedFeatures = {"shadows", "anti-aliasing"};
  game::QualityLevel low{.name = "Low", .textureLimit = 1, .shadowCascades = 0};
  game::QualityLevel high{.name = "High", .antiAliasing = 4, .shadowCascades = 4};
  // Built inactive, so that its level data is in place when it wakes, as when a scene loads.
  auto& object = world.createObject("Menu");
  object.setActive(false);
  auto& menu = object.addComponent<game::Settings>();
  menu.qualityLevels = {low, high};
  menu.defaultQualityLevel = 1;
  menu.qualityDropdown = dropdown("quality");
  menu.camMoveSpeedSlider = slider("move", 20.0f);
  // The store is emptied while the object is still inactive, so the menu wakes to no keys and
  // takes the path of a fresh install.
  store().deleteAll();
  object.setActive(true);
  frames();
  EXPECT_EQ(quality().names(), (std::vector<std::string>{"Low", "High"}));
  EXPECT_EQ(menu.qualityDropdown->options, (std::vector<std::string>{"Low", "High"}));
  EXPECT_EQ(store().getInt("QualityLevel"), 1) << "a fresh install starts at the level data's level";
  // Level 1 is High, whose 4 samples become the stored choice because nothing was stored before.
  EXPECT_EQ(store().getInt("AntiAliasing"), 4);
  EXPECT_EQ(quality().shadowCascades, 4);
  menu.SetQuality(0);
  EXPECT_EQ(quality().qualityLevel(), 0);
  // Low asks for 0 cascades, but the first start stored High's 4, and stored details win over the
  // level's own.
  EXPECT_EQ(quality().shadowCascades, 4) << "the stored choice is put back over the level's";
  menu.SetShadowCascades(1);
  menu.SetShadowCascades(2);
  // Shadow settings were applied at the start, by the level change and by two direct choices, yet
  // the message may appear only once for each feature.
  EXPECT_EQ(log.count("shadows is stored and kept, but not supported"), 1);
  EXPECT_EQ(log.count("anti-aliasing is stored and kept, but not supported"), 1);
  EXPECT_EQ(log.count("skin weights"), 0) << "only what the renderer says it cannot do";
}

}  // namespace
}  // namespace field_test
