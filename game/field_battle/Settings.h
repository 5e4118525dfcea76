#pragma once
// The field battle's settings menu: graphics quality and its details, brightness, master volume, shadows
// and the camera's four speeds. Each choice goes to the engine at once and to the saved settings under its
// own key; a battle scene's first frame applies the stored choices again and shows them in the controls.
#include <array>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "game/field_battle/QualityLevel.h"

namespace game {

class Settings final : public engine::Behaviour {
 public:
  /// Every key the menu stores; a reset rewrites these and no other.
  static constexpr std::array<std::string_view, 15> kKeys = {
      "QualityLevel", "AntiAliasing", "Vsync", "textureQuality", "blendWeights", "anisotropicFiltering",
      "shadowCascades", "shadowProjection", "shadowDistance", "ambientLight", "volume", "camMoveSpeed",
      "camZoomSpeed", "camMouseSensitivity", "camClampAngle"};

  // Level data.
  bool multiplayer = false;
  bool deleteSavedSettings = false;
  /// The quality levels offered (lowest first); empty keeps the engine's own list.
  std::vector<QualityLevel> qualityLevels;
  /// The level a fresh install starts at (the engine's when negative).
  int defaultQualityLevel = -1;
  engine::Handle<engine::Dropdown> qualityDropdown;
  engine::Handle<engine::Dropdown> antiAliasingDropdown;
  engine::Handle<engine::Dropdown> VsyncDropdown;
  engine::Handle<engine::Dropdown> textureQualityDropdown;
  engine::Handle<engine::Dropdown> blendWeightsDropdown;
  engine::Handle<engine::Dropdown> anisotropicFilteringDropdown;
  engine::Handle<engine::Dropdown> shadowCascadesDropdown;
  engine::Handle<engine::Dropdown> shadowProjectionDropdown;
  engine::Handle<engine::Slider> brightnessSlider;
  engine::Handle<engine::Slider> volumeSlider;
  engine::Handle<engine::Slider> shadowDistanceSlider;
  engine::Handle<engine::Slider> camMoveSpeedSlider;
  engine::Handle<engine::Slider> camZoomSpeedSlider;
  engine::Handle<engine::Slider> camMouseSensitivitySlider;
  engine::Handle<engine::Slider> camClampAngleSlider;
  engine::Handle<engine::GameObject> musicPanel;
  engine::Handle<engine::GameObject> lightingPanel;
  engine::Handle<engine::GameObject> cameraPanel;
  /// The menu object itself (shared through FieldBattleState so the battle knows when it is open).
  engine::Handle<engine::GameObject> settingsMenu;

  // Runtime: found by name when the scene starts.
  engine::Handle<engine::GameObject> generalPanel;

  void awake() override;
  void start() override;

  void SetQuality(int qualityLevel);
  void AntiAliasing(int antiAliasingOptions);
  void VSync(int vsync);
  void TextureQuality(int textureQuality);
  void SetBlendWeights(int weights);
  void SetAnisotropicFiltering(int Filtering);
  void SetShadowCascades(int cascades);
  void SetShadowProjection(int projection);
  void SetAmbientLight();
  void SetVolume();
  void Mute();
  void SetShadowDistance();
  void SetCamMoveSpeed();
  void SetCamZoomSpeed();
  void SetCamMouseSensitivity();
  void SetCamClampAngle();
  void GeneralPanelActive();
  void MusicPanelActive();
  void LightningPanelActive();
  void CameraPanelActive();
  void openSettingsMenu();
  void closeSettingsMenu();
  void DeleteSavedSettings();

 private:
  void showOnly(const engine::Handle<engine::GameObject>& panel);
  void applyAntiAliasing();
  void applyBlendWeights();
  void applyAnisotropicFiltering();
  void applyShadowCascades();
  void applyShadowProjection();
  void applyStoredDetails();
  /// Says once per run that a stored choice cannot be shown by this renderer.
  void noteUnsupported(std::string_view feature);
};

}  // namespace game
