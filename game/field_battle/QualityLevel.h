#pragma once
// One graphics quality level of the battle scenes, as level data gives it:
//   {"name": "High", "antiAliasing": 4, "vSyncCount": 1, "textureLimit": 0, "anisotropicFiltering": 1,
//    "shadowDistance": 80, "shadowCascades": 4, "shadowProjection": 1, "blendWeights": 2}
// The enumerations are the settings menu's stored numbers (see Settings).
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/render/QualitySettings.h"

namespace game {

struct QualityLevel {
  std::string name;
  int antiAliasing = 0;
  int vSyncCount = 1;
  int textureLimit = 0;
  int anisotropicFiltering = 1;
  float shadowDistance = 40.0f;
  int shadowCascades = 2;
  int shadowProjection = 1;
  int blendWeights = 1;

  engine::QualityPreset preset() const;
};

/// Puts the levels into the engine (nothing when the list is empty).
void applyQualityLevels(engine::QualitySettings& quality, const std::vector<QualityLevel>& levels);

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::QualityLevel> {
  static std::string describe() { return "quality level"; }
  static void read(game::QualityLevel& out, const nlohmann::json& v, const BindContext& ctx);
  static void copy(const game::QualityLevel& from, game::QualityLevel& to, const RemapContext&) { to = from; }
};
}  // namespace engine
