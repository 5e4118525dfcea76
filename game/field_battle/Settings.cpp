/*
 * Keeps three things in agreement: the menu's sliders and dropdowns, the stored preferences, and
 * the live values in QualitySettings and FieldBattleState. awake() installs the quality levels,
 * then start() seeds the preferences if needed and pushes them into the live values and the
 * controls. After that each control's handler stores its new value and puts it into force.
 * Choosing a quality level must come before applying the individual details, because a level
 * brings its own.
 */
#include "game/field_battle/Settings.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "game/field_battle/FieldBattleState.h"
#include "game/menus/GameSpeed.h"

namespace game {

namespace {

// Indexed by dropdown position, while the preferences hold the sample count itself: position 2 is
// stored as 4.
constexpr int kSamples[] = {0, 2, 4, 8};

// A missing slider reads as 0, and a handler that uses it then applies and stores that 0.
float sliderValue(const engine::Handle<engine::Slider>& slider) { return slider ? slider->value() : 0.0f; }

// Set without notifying, so that showing a stored value does not count as the player moving the
// slider and run its handler.
void showSlider(const engine::Handle<engine::Slider>& slider, float value) {
  if (slider) slider->setValueWithoutNotify(value);
}

void showDropdown(const engine::Handle<engine::Dropdown>& dropdown, int position) {
  if (dropdown) dropdown->setValueWithoutNotify(position);
}

// The reverse of kSamples: 4 samples give position 2, while 3 samples, which the menu does not
// offer, give -1.
int samplesPosition(int samples) {
  for (int i = 0; i < 4; ++i)
    if (kSamples[i] == samples) return i;
  return -1;
}

// Searches depth first: a child's whole subtree is looked through before its next sibling, and the
// first match wins. The root's own name is not compared.
engine::GameObject* findInTree(engine::GameObject& root, std::string_view name) {
  for (engine::Transform* child : root.transform().children()) {
    if (child->gameObject().name() == name) return &child->gameObject();
    if (engine::GameObject* found = findInTree(child->gameObject(), name)) return found;
  }
  return nullptr;
}

}  // namespace

void Settings::awake() {
  // Shared through the battle state because openSettingsMenu() and closeSettingsMenu() take the
  // menu from there, not from this object's own field.
  if (settingsMenu) FieldBattleState::of(world()).settingsMenu = settingsMenu;
  engine::QualitySettings& quality = engine::QualitySettings::of(world());
  // Must come before setQualityLevel() below, which picks from the levels installed here. The
  // dropdown options follow the same order, so an option's position is the level's number.
  applyQualityLevels(quality, qualityLevels);
  if (!qualityLevels.empty() && qualityDropdown) {
    qualityDropdown->options.clear();
    for (const QualityLevel& level : qualityLevels) qualityDropdown->options.push_back(level.name);
  }
  // A fresh install starts at the level data's level (the stored one wins once there is one).
  if (defaultQualityLevel >= 0 && !prefs().hasKey("QualityLevel")) quality.setQualityLevel(defaultQualityLevel);
}

// Logs a feature at most once, since the set of logged names lives in the shared battle state and
// insert() reports whether the name was new. Repeated slider moves therefore do not flood the log.
void Settings::noteUnsupported(std::string_view feature) {
  if (!engine::QualitySettings::of(world()).unsupportedFeatures.contains(feature)) return;
  FieldBattleState& state = FieldBattleState::of(world());
  if (!state.unsupportedSettingsLogged.insert(std::string(feature)).second) return;
  engine::log::info("Settings: " + std::string(feature) + " is stored and kept, but not supported on this driver");
}

void Settings::start() {
  engine::World& w = world();
  engine::Prefs& store = prefs();
  engine::QualitySettings& quality = engine::QualitySettings::of(w);
  FieldBattleState& state = FieldBattleState::of(w);
  if (settingsMenu) state.settingsMenu = settingsMenu;

  // A camera speed of 0 is taken to mean that nothing has been stored yet. Seeding has to happen
  // before the reads below, and also before the sliders are overwritten, because the defaults are
  // taken from where the sliders stand now.
  if (deleteSavedSettings || store.getFloat("camMoveSpeed") == 0.0f) DeleteSavedSettings();

  state.movespeed = store.getFloat("camMoveSpeed");
  showSlider(camMoveSpeedSlider, state.movespeed);
  state.zoomSpeed = store.getFloat("camZoomSpeed");
  showSlider(camZoomSpeedSlider, state.zoomSpeed);
  state.mouseSensitivity = store.getFloat("camMouseSensitivity");
  showSlider(camMouseSensitivitySlider, state.mouseSensitivity);
  state.clampAngle = store.getFloat("camClampAngle");
  showSlider(camClampAngleSlider, state.clampAngle);

  // The level goes first and the stored details after it, so the details win. On a fresh install
  // with a default level of 3, awake() selects 3, the seeding stores 3 and this line reads 3 back.
  quality.setQualityLevel(store.getInt("QualityLevel"));
  showDropdown(qualityDropdown, quality.qualityLevel());

  applyAnisotropicFiltering();
  applyBlendWeights();
  applyAntiAliasing();
  quality.vSyncCount = store.getInt("Vsync");
  showDropdown(VsyncDropdown, quality.vSyncCount);
  quality.masterTextureLimit = store.getInt("textureQuality");
  showDropdown(textureQualityDropdown, quality.masterTextureLimit);
  const float brightness = store.getFloat("ambientLight");
  // One number drives all three colour channels, so the ambient light is always a grey: 0.4 gives
  // (0.4, 0.4, 0.4).
  quality.ambientLight = engine::Color(brightness, brightness, brightness, 1.0f);
  showSlider(brightnessSlider, brightness);
  const float volume = store.getFloat("volume");
  quality.setMasterVolume(volume);
  showSlider(volumeSlider, volume);
  quality.shadowDistance = static_cast<float>(store.getInt("shadowDistance"));
  showSlider(shadowDistanceSlider, quality.shadowDistance);
  applyShadowCascades();
  applyShadowProjection();

  generalPanel = w.find("General panel");
  // The menu is usually closed when the battle starts: its panel is then looked up inside it.
  if (!generalPanel && state.settingsMenu) generalPanel = findInTree(*state.settingsMenu, "General panel");
}

void Settings::applyAntiAliasing() {
  const int samples = prefs().getInt("AntiAliasing");
  engine::QualitySettings::of(world()).antiAliasing = samples;
  if (samples > 0) noteUnsupported("anti-aliasing");
  // A value the menu does not offer stays in force; the dropdown keeps what it showed.
  if (const int position = samplesPosition(samples); position >= 0) showDropdown(antiAliasingDropdown, position);
}

// A stored number outside 0 to 2 matches none of the cases and leaves the current skin weights in
// force.
void Settings::applyBlendWeights() {
  const int stored = prefs().getInt("blendWeights");
  if (stored != 2) noteUnsupported("skin weights");
  showDropdown(blendWeightsDropdown, stored);
  engine::QualitySettings& quality = engine::QualitySettings::of(world());
  if (stored == 0) quality.skinWeights = engine::SkinWeights::OneBone;
  if (stored == 1) quality.skinWeights = engine::SkinWeights::TwoBones;
  if (stored == 2) quality.skinWeights = engine::SkinWeights::FourBones;
}

void Settings::applyAnisotropicFiltering() {
  const int stored = prefs().getInt("anisotropicFiltering");
  showDropdown(anisotropicFilteringDropdown, stored);
  engine::QualitySettings& quality = engine::QualitySettings::of(world());
  if (stored == 0) quality.anisotropicFiltering = engine::AnisotropicFiltering::Disable;
  if (stored == 1) quality.anisotropicFiltering = engine::AnisotropicFiltering::Enable;
  if (stored == 2) quality.anisotropicFiltering = engine::AnisotropicFiltering::ForceEnable;
}

void Settings::applyShadowCascades() {
  const int stored = prefs().getInt("shadowCascades");
  noteUnsupported("shadows");
  showDropdown(shadowCascadesDropdown, stored);
  // The preference holds the dropdown position, not the cascade count: 0, 1 and 2 stand for 0, 2
  // and 4 cascades. DeleteSavedSettings() halves the count to get back to the position.
  engine::QualitySettings::of(world()).shadowCascades = stored * 2;
}

void Settings::applyShadowProjection() {
  const int stored = prefs().getInt("shadowProjection");
  showDropdown(shadowProjectionDropdown, stored);
  engine::QualitySettings& quality = engine::QualitySettings::of(world());
  if (stored == 0) quality.shadowProjection = engine::ShadowProjection::CloseFit;
  if (stored == 1) quality.shadowProjection = engine::ShadowProjection::StableFit;
}

// Covers exactly the details that QualityLevel::preset() fills in. Brightness, volume and the
// camera values are not part of a level, so changing the level leaves them alone. A detail added
// to the preset needs a line here too, or a level change will override the player's choice.
void Settings::applyStoredDetails() {
  engine::Prefs& store = prefs();
  engine::QualitySettings& quality = engine::QualitySettings::of(world());
  applyBlendWeights();
  applyAntiAliasing();
  quality.vSyncCount = store.getInt("Vsync");
  showDropdown(VsyncDropdown, quality.vSyncCount);
  quality.masterTextureLimit = store.getInt("textureQuality");
  showDropdown(textureQualityDropdown, quality.masterTextureLimit);
  applyAnisotropicFiltering();
  quality.shadowDistance = static_cast<float>(store.getInt("shadowDistance"));
  showSlider(shadowDistanceSlider, quality.shadowDistance);
  applyShadowCascades();
  applyShadowProjection();
}

void Settings::SetQuality(int qualityLevel) {
  prefs().setInt("QualityLevel", qualityLevel);
  engine::QualitySettings::of(world()).setQualityLevel(qualityLevel);
  // A new level puts back its own details; the player's stored choices win over them.
  applyStoredDetails();
}

void Settings::AntiAliasing(int antiAliasingOptions) {
  // Takes a dropdown position, so 3 stores 8 samples. A position outside the table stores nothing,
  // and the call below then puts the previously stored count back into force.
  if (antiAliasingOptions >= 0 && antiAliasingOptions < 4)
    prefs().setInt("AntiAliasing", kSamples[antiAliasingOptions]);
  applyAntiAliasing();
}

void Settings::VSync(int vsync) {
  prefs().setInt("Vsync", vsync);
  engine::QualitySettings::of(world()).vSyncCount = prefs().getInt("Vsync");
}

void Settings::TextureQuality(int textureQuality) {
  prefs().setInt("textureQuality", textureQuality);
  engine::QualitySettings::of(world()).masterTextureLimit = prefs().getInt("textureQuality");
}

void Settings::SetBlendWeights(int weights) {
  prefs().setInt("blendWeights", weights);
  applyBlendWeights();
}

void Settings::SetAnisotropicFiltering(int Filtering) {
  prefs().setInt("anisotropicFiltering", Filtering);
  applyAnisotropicFiltering();
}

void Settings::SetShadowCascades(int cascades) {
  prefs().setInt("shadowCascades", cascades);
  noteUnsupported("shadows");
  engine::QualitySettings::of(world()).shadowCascades = cascades * 2;
}

void Settings::SetShadowProjection(int projection) {
  prefs().setInt("shadowProjection", projection);
  applyShadowProjection();
}

void Settings::SetAmbientLight() {
  const float b = sliderValue(brightnessSlider);
  engine::QualitySettings::of(world()).ambientLight = engine::Color(b, b, b, 1.0f);
  prefs().setFloat("ambientLight", b);
}

void Settings::SetVolume() {
  const float volume = sliderValue(volumeSlider);
  engine::QualitySettings::of(world()).setMasterVolume(volume);
  prefs().setFloat("volume", volume);
}

// The 0 is stored like a chosen volume, so the game stays muted at the next start. The earlier
// volume is not remembered.
void Settings::Mute() {
  engine::QualitySettings::of(world()).setMasterVolume(0.0f);
  prefs().setFloat("volume", 0.0f);
  showSlider(volumeSlider, 0.0f);
}

void Settings::SetShadowDistance() {
  const float distance = sliderValue(shadowDistanceSlider);
  noteUnsupported("shadows");
  engine::QualitySettings::of(world()).shadowDistance = distance;
  // The live distance keeps its fraction but the preference is a whole number: 62.7 applies now,
  // and 62 is what the next start reads.
  prefs().setInt("shadowDistance", static_cast<int>(std::trunc(distance)));
}

// The new speed takes effect at once, because Mobile::update() reads movespeed from the battle
// state every frame. The other camera handlers follow the same pattern.
void Settings::SetCamMoveSpeed() {
  FieldBattleState::of(world()).movespeed = sliderValue(camMoveSpeedSlider);
  prefs().setFloat("camMoveSpeed", sliderValue(camMoveSpeedSlider));
}

void Settings::SetCamZoomSpeed() {
  FieldBattleState::of(world()).zoomSpeed = sliderValue(camZoomSpeedSlider);
  prefs().setFloat("camZoomSpeed", sliderValue(camZoomSpeedSlider));
}

void Settings::SetCamMouseSensitivity() {
  FieldBattleState::of(world()).mouseSensitivity = sliderValue(camMouseSensitivitySlider);
  prefs().setFloat("camMouseSensitivity", sliderValue(camMouseSensitivitySlider));
}

void Settings::SetCamClampAngle() {
  FieldBattleState::of(world()).clampAngle = sliderValue(camClampAngleSlider);
  prefs().setFloat("camClampAngle", sliderValue(camClampAngleSlider));
}

// Panels are compared by the object they point to, and missing ones are skipped. If the requested
// panel is itself missing, all the present ones are hidden.
void Settings::showOnly(const engine::Handle<engine::GameObject>& panel) {
  for (const auto* each : {&generalPanel, &musicPanel, &lightingPanel, &cameraPanel})
    if (*each) (*each)->setActive(each->get() == panel.get());
}

void Settings::GeneralPanelActive() { showOnly(generalPanel); }
void Settings::MusicPanelActive() { showOnly(musicPanel); }
void Settings::LightningPanelActive() { showOnly(lightingPanel); }
void Settings::CameraPanelActive() { showOnly(cameraPanel); }

void Settings::openSettingsMenu() {
  // A time scale of 0 halts game time while the menu is open. A multiplayer battle keeps running,
  // and closing the menu accordingly leaves its time scale alone.
  if (!multiplayer) time().setTimeScale(0.0f);
  if (engine::GameObject* menu = FieldBattleState::of(world()).settingsMenu.get()) menu->setActive(true);
}

void Settings::closeSettingsMenu() {
  if (!multiplayer) applyGameSpeed(world());
  if (engine::GameObject* menu = FieldBattleState::of(world()).settingsMenu.get()) menu->setActive(false);
}

// Replaces the stored settings with what is in force now: graphics details come from the engine's
// current values, the rest from the slider positions. None of these are read from the preferences,
// so deleting the keys first loses nothing that is needed below.
void Settings::DeleteSavedSettings() {
  engine::Prefs& store = prefs();
  const engine::QualitySettings& quality = engine::QualitySettings::of(world());
  // Only the menu's own keys: progress, gold, experience, rank and statistics stay as they are.
  for (std::string_view key : kKeys) store.deleteKey(key);
  store.setInt("QualityLevel", quality.qualityLevel());
  store.setInt("AntiAliasing", quality.antiAliasing);
  store.setInt("Vsync", quality.vSyncCount);
  store.setInt("textureQuality", quality.masterTextureLimit);
  store.setFloat("ambientLight", sliderValue(brightnessSlider));
  store.setFloat("volume", sliderValue(volumeSlider));
  store.setInt("shadowDistance", static_cast<int>(std::trunc(sliderValue(shadowDistanceSlider))));
  store.setInt("shadowCascades", quality.shadowCascades / 2);
  store.setFloat("camMoveSpeed", sliderValue(camMoveSpeedSlider));
  store.setFloat("camZoomSpeed", sliderValue(camZoomSpeedSlider));
  store.setFloat("camMouseSensitivity", sliderValue(camMouseSensitivitySlider));
  store.setFloat("camClampAngle", sliderValue(camClampAngleSlider));
  // The reverse of applyBlendWeights(): one bone is 0, two bones are 1, and everything else is
  // stored as 2.
  store.setInt("blendWeights", quality.skinWeights == engine::SkinWeights::OneBone    ? 0
                               : quality.skinWeights == engine::SkinWeights::TwoBones ? 1
                                                                                      : 2);
  // Stored as the enumeration's own number, so its values must stay in line with the 0, 1 and 2
  // that applyAnisotropicFiltering() tests for.
  store.setInt("anisotropicFiltering", static_cast<int>(quality.anisotropicFiltering));
  store.setInt("shadowProjection", quality.shadowProjection == engine::ShadowProjection::CloseFit ? 0 : 1);
}

}  // namespace game
