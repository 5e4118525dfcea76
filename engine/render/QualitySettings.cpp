/*
 * Holds one world's settings as plain values that other code reads and may change one by one.
 * Choosing a level copies its preset over those values, while volume and screen size are passed
 * through to the audio listener and the input system. The lists of names and presets are kept
 * equally long and non-empty, with the current level inside them, because setQualityLevel indexes
 * without a further check.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cctype>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

std::vector<QualityPreset> defaultPresets() {
  using AF = AnisotropicFiltering;
  using SW = SkinWeights;
  using SP = ShadowProjection;
  // Values are positional, in QualityPreset's field order, and the rows must follow the order of
  // the names in the constructor.
  return {
      {0, 0, 1, AF::Disable, 15.0f, 1, SP::StableFit, SW::OneBone},       // Very Low
      {0, 0, 0, AF::Disable, 20.0f, 1, SP::StableFit, SW::TwoBones},      // Low
      {0, 1, 0, AF::Enable, 20.0f, 1, SP::StableFit, SW::TwoBones},       // Medium
      {2, 1, 0, AF::Enable, 40.0f, 2, SP::StableFit, SW::TwoBones},       // High
      {4, 1, 0, AF::ForceEnable, 70.0f, 2, SP::StableFit, SW::FourBones}, // Very High
      {8, 1, 0, AF::ForceEnable, 150.0f, 4, SP::StableFit, SW::FourBones} // Ultra
  };
}

}  // namespace

QualitySettings::QualitySettings(World& world)
    : world_(world),
      names_{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"},
      presets_(defaultPresets()) {
  // Starts on "High" and fills the public values from its preset.
  setQualityLevel(3);
}

QualitySettings& QualitySettings::of(World& world) {
  if (auto* s = world.system<QualitySettings>()) return *s;
  return world.addSystem<QualitySettings>(world);
}

void QualitySettings::setLevels(std::vector<std::string> names, std::vector<QualityPreset> presets) {
  if (names.empty()) {
    log::warning("Quality settings: a list of quality levels needs at least one name; the list is unchanged");
    return;
  }
  names_ = std::move(names);
  // Surplus presets are cut, then the last one is repeated: three names with one preset give three
  // equal levels. The count comes from names_ because names has been moved from.
  presets.resize(std::min(presets.size(), names_.size()));
  if (presets.empty()) presets.push_back(QualityPreset{});
  while (presets.size() < names_.size()) presets.push_back(presets.back());
  presets_ = std::move(presets);
  // Only the index is brought into range; the current values stay until setQualityLevel is called.
  level_ = std::clamp(level_, 0, static_cast<int>(names_.size()) - 1);
}

void QualitySettings::setQualityLevel(int level) {
  // Values changed individually since the last call are overwritten, even when the level stays the
  // same.
  level_ = std::clamp(level, 0, static_cast<int>(names_.size()) - 1);
  const QualityPreset& p = presets_[static_cast<std::size_t>(level_)];
  antiAliasing = p.antiAliasing;
  vSyncCount = p.vSyncCount;
  masterTextureLimit = p.masterTextureLimit;
  anisotropicFiltering = p.anisotropicFiltering;
  shadowDistance = p.shadowDistance;
  shadowCascades = p.shadowCascades;
  shadowProjection = p.shadowProjection;
  skinWeights = p.skinWeights;
}

float QualitySettings::masterVolume() const { return AudioListener::volume(world_); }
void QualitySettings::setMasterVolume(float volume) { AudioListener::setVolume(world_, volume); }

glm::vec2 QualitySettings::screenSize() const { return world_.input().screenSize(); }

ScreenOrientation QualitySettings::deviceOrientation() const {
  const glm::vec2 s = screenSize();
  // A square screen counts as landscape.
  return s.y > s.x ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

bool QualitySettings::isSafeUrl(const std::string& url) {
  // The cast matters: isalpha and isalnum are undefined for negative char values, which bytes
  // above 127 can be.
  if (url.empty() || url.size() > 2048 || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  const auto colon = url.find(':');
  // Something must follow the colon, so "mailto:" alone is refused.
  if (colon == std::string::npos || colon + 1 == url.size()) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return std::all_of(url.begin(), url.end(), [](char ch) {
    const unsigned char c = static_cast<unsigned char>(ch);
    return c > 0x20 && c != 0x7f && c != '"' && c != '\'' && c != '`' && c != '\\';
  });
}

bool QualitySettings::openURL(const std::string& url) {
  if (!isSafeUrl(url)) {
    log::warning("openURL: refused the link \"" + url + "\" (it needs a scheme and no spaces, quotes or control characters)");
    return false;
  }
  // Recorded before the opener runs, so a link the opener fails on is listed too, while a refused
  // one is not. Without an opener the call counts as a success.
  openedUrls_.push_back(url);
  return opener_ ? opener_(url) : true;
}

}  // namespace engine
