/*
 * Publishes the field battle's behaviours and button actions under text names. The first half ties
 * level data fields to class members through the type registry. The second half ties class and
 * method names to member functions for the interface. Both halves write to global tables rather
 * than to a world, so nothing here depends on a loaded scene.
 */
#include "game/field_battle/FieldBattleTypes.h"

#include <initializer_list>
#include <utility>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiActions.h"
#include "game/field_battle/Arrow.h"
#include "game/field_battle/CamController.h"
#include "game/field_battle/Castle.h"
#include "game/field_battle/CastleLooks.h"
#include "game/field_battle/Character.h"
#include "game/field_battle/CharacterManager.h"
#include "game/field_battle/EnemySpawner.h"
#include "game/field_battle/FieldSpeedButton.h"
#include "game/field_battle/HealthBarFill.h"
#include "game/field_battle/InputManager.h"
#include "game/field_battle/Manager.h"
#include "game/field_battle/Mobile.h"
#include "game/field_battle/Settings.h"
#include "game/field_battle/archer.h"
#include "game/field_battle/autoplay/FieldRun.h"

namespace game {

void registerFieldBattleTypes() {
  // Each field pairs a text key with a member pointer. The compiler checks the pointer but not the
  // key, so renaming a key also means changing the level data that uses it.
  engine::TypeRegistry& registry = engine::TypeRegistry::global();
  using C = Character;
  // attackTag and attackCastleTag are separate keys, so the tags for the two kinds of target are
  // set independently in level data.
  registry.add<C>("Character")
      .field("lives", &C::lives)
      .field("damage", &C::damage)
      .field("minAttackDistance", &C::minAttackDistance)
      .field("castleStoppingDistance", &C::castleStoppingDistance)
      .field("addGold", &C::addGold)
      .field("attackTag", &C::attackTag)
      .field("attackCastleTag", &C::attackCastleTag)
      .field("dieParticles", &C::dieParticles)
      .field("attackSound", &C::attackSound)
      .field("stepSound", &C::stepSound)
      .field("deathSound", &C::deathSound);
  // Manager adds up these lives at its start to get each side's full strength, so the values set
  // here also decide what a full castle bar means.
  registry.add<Castle>("Castle").field("lives", &Castle::lives).field("size", &Castle::size);
  registry.add<CastleLooks>("CastleLooks")
      .field("castle", &CastleLooks::castle)
      .field("stages", &CastleLooks::stages)
      .field("thresholds", &CastleLooks::thresholds)
      .field("ruins", &CastleLooks::ruins);

  using M = CharacterManager;
  // Keys are spelled exactly like the members, capitals included, so BombRange starts with a
  // capital while bombExplosion does not.
  registry.add<M>("CharacterManager")
      .field("startGold", &M::startGold)
      .field("troops", &M::troops)
      .field("troopButtons", &M::troopButtons)
      .field("highlightSelectedButton", &M::highlightSelectedButton)
      .field("buttonHighlight", &M::buttonHighlight)
      .field("button", &M::button)
      .field("rectangleStyle", &M::rectangleStyle)
      .field("newUnitEffect", &M::newUnitEffect)
      .field("cursorTexture", &M::cursorTexture)
      .field("cursorTexture1", &M::cursorTexture1)
      .field("bombLoadingSpeed", &M::bombLoadingSpeed)
      .field("BombRange", &M::BombRange)
      .field("bombExplosion", &M::bombExplosion)
      .field("addedGold500Text", &M::addedGold500Text)
      .field("bombSound", &M::bombSound)
      .field("goldSound", &M::goldSound);

  // The member has a default name, "Speed button", so level data needs this key only when the
  // caption sits under another object.
  registry.add<FieldSpeedButton>("FieldSpeedButton").field("captionObject", &FieldSpeedButton::captionObject);
  // Two keys here differ only in case: minimap is what onGUI draws inside the box, while Minimap
  // is the object that update() switches on and off. The goal comes from destroyCastle,
  // killEnemies and timeSeconds, where a count of zero or less leaves that condition out.
  registry.add<Manager>("Manager")
      .field("destroyCastle", &Manager::destroyCastle)
      .field("killEnemies", &Manager::killEnemies)
      .field("timeSeconds", &Manager::timeSeconds)
      .field("menuTapSfx", &Manager::menuTapSfx)
      .field("minimap", &Manager::minimap)
      .field("Minimap", &Manager::Minimap)
      .field("showMinimap", &Manager::showMinimap);

  // Only the three soldier kinds come from level data. Counts and waits are absent because the
  // spawner copies them from its schedule row at start, which would overwrite them.
  registry.add<EnemySpawner>("EnemySpawner")
      .field("enemy", &EnemySpawner::enemy)
      .field("enemy2", &EnemySpawner::enemy2)
      .field("enemy3", &EnemySpawner::enemy3);

  registry.add<archer>("archer")
      .field("arrow", &archer::arrow)
      .field("arrowSpawner", &archer::arrowSpawner)
      .field("animationArrow", &archer::animationArrow)
      .field("releaseSound", &archer::releaseSound);
  registry.add<Arrow>("Arrow").field("hitSound", &Arrow::hitSound);
  // The fill is scaled to width at full life, whatever scale the quad was given, so this value has
  // to match the intended size of the bar.
  registry.add<HealthBarFill>("HealthBarFill").field("fill", &HealthBarFill::fill).field("width", &HealthBarFill::width);

  registry.add<CamController>("CamController")
      .field("boundsMin", &CamController::boundsMin)
      .field("boundsMax", &CamController::boundsMax)
      .field("frameMin", &CamController::frameMin)
      .field("frameMax", &CamController::frameMax)
      .field("frameInsets", &CamController::frameInsets)
      .field("portraitPitch", &CamController::portraitPitch)
      .field("panPerPixel", &CamController::panPerPixel)
      .field("pinchPerPixel", &CamController::pinchPerPixel);
  registry.add<Mobile>("Mobile").field("moveUnits", &Mobile::moveUnits).field("selectUnits", &Mobile::selectUnits);
  // Registered without fields, since the class holds no data of its own and leaves its results in
  // FieldBattleState.
  registry.add<InputManager>("InputManager");
  using S = Settings;
  // The qualityDropdown to camClampAngleSlider keys name the controls, and the three panel keys
  // name the pages. The settingsMenu key fills the member of this class, not the handle of the
  // same name in FieldBattleState, which Manager reads to hide the minimap.
  registry.add<S>("Settings")
      .field("multiplayer", &S::multiplayer)
      .field("deleteSavedSettings", &S::deleteSavedSettings)
      .field("qualityLevels", &S::qualityLevels)
      .field("defaultQualityLevel", &S::defaultQualityLevel)
      .field("qualityDropdown", &S::qualityDropdown)
      .field("antiAliasingDropdown", &S::antiAliasingDropdown)
      .field("VsyncDropdown", &S::VsyncDropdown)
      .field("textureQualityDropdown", &S::textureQualityDropdown)
      .field("blendWeightsDropdown", &S::blendWeightsDropdown)
      .field("anisotropicFilteringDropdown", &S::anisotropicFilteringDropdown)
      .field("shadowCascadesDropdown", &S::shadowCascadesDropdown)
      .field("shadowProjectionDropdown", &S::shadowProjectionDropdown)
      .field("brightnessSlider", &S::brightnessSlider)
      .field("volumeSlider", &S::volumeSlider)
      .field("shadowDistanceSlider", &S::shadowDistanceSlider)
      .field("camMoveSpeedSlider", &S::camMoveSpeedSlider)
      .field("camZoomSpeedSlider", &S::camZoomSpeedSlider)
      .field("camMouseSensitivitySlider", &S::camMouseSensitivitySlider)
      .field("camClampAngleSlider", &S::camClampAngleSlider)
      .field("musicPanel", &S::musicPanel)
      .field("lightingPanel", &S::lightingPanel)
      .field("cameraPanel", &S::cameraPanel)
      .field("settingsMenu", &S::settingsMenu);

  // The autoplay run registers itself through its own function, so its details stay out of this
  // list.
  registerFieldRun();

  using engine::UiActions;
  // An action is found by class name and method name together. The class name repeats the text
  // given to the type registry above, so the two should change together.
  UiActions::add("CharacterManager", "selectUnit", &M::selectUnit);
  UiActions::add("CharacterManager", "selectCharacters", &M::selectCharacters);
  UiActions::add("CharacterManager", "placeBomb", &M::placeBomb);
  UiActions::add("CharacterManager", "AddGold", &M::AddGold);
  UiActions::add("CharacterManager", "AddGold500", &M::AddGold500);
  // These actions mostly flip state and leave the rest to Manager::update(). For instance,
  // surrender only stops time and sets gameOver, and the next update opens the panel.
  UiActions::add("Manager", "startGame", &Manager::startGame);
  UiActions::add("Manager", "openMissionPanel", &Manager::openMissionPanel);
  UiActions::add("Manager", "endGame", &Manager::endGame);
  UiActions::add("Manager", "surrender", &Manager::surrender);
  UiActions::add("Manager", "showHideUnits", &Manager::showHideUnits);
  UiActions::add("Manager", "showHideMinimap", &Manager::showHideMinimap);
  UiActions::add("FieldSpeedButton", "cycleSpeed", &FieldSpeedButton::cycleSpeed);
  // Press and release are two separate actions, so a button that uses the first needs the second
  // bound as well.
  UiActions::add("Mobile", "moveCameraButtonDown", &Mobile::moveCameraButtonDown);
  UiActions::add("Mobile", "moveCameraButtonUp", &Mobile::moveCameraButtonUp);
  UiActions::add("Mobile", "toggleDeployMode", &Mobile::toggleDeployMode);
  UiActions::add("Mobile", "switchSelectionMode", &Mobile::switchSelectionMode);
  // These setters share one signature taking an int, so a single table of member pointers can hold
  // them. A setter with other parameters does not fit this table and needs its own add call.
  for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (S::*)(int)>>{
           {"SetQuality", &S::SetQuality}, {"AntiAliasing", &S::AntiAliasing}, {"VSync", &S::VSync},
           {"TextureQuality", &S::TextureQuality}, {"SetBlendWeights", &S::SetBlendWeights},
           {"SetAnisotropicFiltering", &S::SetAnisotropicFiltering}, {"SetShadowCascades", &S::SetShadowCascades},
           {"SetShadowProjection", &S::SetShadowProjection}})
    UiActions::add("Settings", name, fn);
  // The same pattern for methods without arguments, which get no value from the control that
  // triggers them. The name LightningPanelActive follows the method's spelling, although the
  // matching field is lightingPanel, so the action text must keep the extra n.
  for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (S::*)()>>{
           {"SetAmbientLight", &S::SetAmbientLight}, {"SetVolume", &S::SetVolume}, {"Mute", &S::Mute},
           {"SetShadowDistance", &S::SetShadowDistance}, {"SetCamMoveSpeed", &S::SetCamMoveSpeed},
           {"SetCamZoomSpeed", &S::SetCamZoomSpeed}, {"SetCamMouseSensitivity", &S::SetCamMouseSensitivity},
           {"SetCamClampAngle", &S::SetCamClampAngle}, {"GeneralPanelActive", &S::GeneralPanelActive},
           {"MusicPanelActive", &S::MusicPanelActive}, {"LightningPanelActive", &S::LightningPanelActive},
           {"CameraPanelActive", &S::CameraPanelActive}, {"openSettingsMenu", &S::openSettingsMenu},
           {"closeSettingsMenu", &S::closeSettingsMenu}, {"DeleteSavedSettings", &S::DeleteSavedSettings}})
    UiActions::add("Settings", name, fn);
}

}  // namespace game
