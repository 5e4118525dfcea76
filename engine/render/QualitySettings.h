#pragma once
// The quality and screen settings of one world: what the settings menu changes and the front end applies.
// A value the desktop cannot act on (orientation, skin weights, shadows, ...) is still kept and read back
// as it was set, so menus and saved settings behave the same everywhere.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/World.h"

namespace engine {

enum class AnisotropicFiltering { Disable, Enable, ForceEnable };
enum class SkinWeights { OneBone, TwoBones, FourBones };
enum class ShadowProjection { CloseFit, StableFit };
enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

/// The per-level values that changing the quality level puts back.
struct QualityPreset {
  int antiAliasing = 0;
  int vSyncCount = 1;
  int masterTextureLimit = 0;
  AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
  float shadowDistance = 40.0f;
  int shadowCascades = 2;
  ShadowProjection shadowProjection = ShadowProjection::StableFit;
  SkinWeights skinWeights = SkinWeights::TwoBones;
};

class QualitySettings final : public System {
 public:
  /// Seconds values of sleepTimeout with a meaning of their own.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  explicit QualitySettings(World& world);
  /// The settings of `world`, made on first use.
  static QualitySettings& of(World& world);

  // Quality.
  const std::vector<std::string>& names() const { return names_; }
  /// Replaces the level names (and presets: a level without one copies the nearest lower one).
  void setLevels(std::vector<std::string> names, std::vector<QualityPreset> presets);
  int qualityLevel() const { return level_; }
  /// Sets the level (clamped to the list) and puts back every per-level value from its preset.
  void setQualityLevel(int level);

  /// Multisample count: 0, 2, 4 or 8 (other values are kept as set).
  int antiAliasing = 0;
  /// 0 off, 1 every display refresh, 2 every second one.
  int vSyncCount = 1;
  /// Textures drawn at 1 / 2^limit of their size (0 full, 1 half, ...).
  int masterTextureLimit = 0;
  AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
  /// World units from the camera that shadows reach.
  float shadowDistance = 40.0f;
  int shadowCascades = 2;
  ShadowProjection shadowProjection = ShadowProjection::StableFit;
  SkinWeights skinWeights = SkinWeights::TwoBones;
  /// Drawing features the renderer in use cannot honour ("anti-aliasing", "shadows", "skin weights"):
  /// their values are still kept as set. Filled by the front end; empty without a window.
  std::set<std::string, std::less<>> unsupportedFeatures;
  /// Light every lit material receives besides the directional light.
  Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};

  // Sound.
  /// The listener's master volume, 0 to 1.
  float masterVolume() const;
  void setMasterVolume(float volume);

  // Screen.
  /// Pixels, as the front end reports them.
  glm::vec2 screenSize() const;
  int screenWidth() const { return static_cast<int>(screenSize().x); }
  int screenHeight() const { return static_cast<int>(screenSize().y); }
  bool fullScreen = false;
  /// Seconds of no input before the screen dims; kNeverSleep or kSystemSetting.
  int sleepTimeout = kSystemSetting;
  /// The orientation asked for (kept as set on the desktop).
  ScreenOrientation orientation = ScreenOrientation::AutoRotation;
  /// The orientation the screen has: portrait when taller than wide, landscape otherwise.
  ScreenOrientation deviceOrientation() const;

  // Pointer.
  /// The window's pointer picture (a PNG under the assets), its hot spot in pixels from the top-left
  /// corner; an empty path is the system's own arrow. Touch devices show none.
  std::string cursorPicture;
  glm::ivec2 cursorHotSpot{0, 0};

  // Application.
  /// Asks the front end to end the game after this frame.
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  /// Opens a link in the system's browser or store; false (with a log line) when the link is refused.
  bool openURL(const std::string& url);
  /// Every link asked for, in order (tests and headless runs read it).
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  /// How links are opened; none set (headless, tests) only records them.
  using UrlOpener = std::function<bool(const std::string& url)>;
  void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

  /// Whether `url` is one openURL passes on: a scheme, then printable text without spaces or quotes.
  static bool isSafeUrl(const std::string& url);

 private:
  World& world_;
  std::vector<std::string> names_;
  std::vector<QualityPreset> presets_;
  int level_ = 0;
  bool quitRequested_ = false;
  std::vector<std::string> openedUrls_;
  UrlOpener opener_;
};

}  // namespace engine
