/*
 * Converts level data into the engine's graphics presets. read() copies the JSON numbers into a
 * QualityLevel without checking their range, preset() turns them into engine types, and
 * applyQualityLevels() hands over the whole list in one call.
 */
#include "game/field_battle/QualityLevel.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"

namespace game {

engine::QualityPreset QualityLevel::preset() const {
  engine::QualityPreset p;
  p.antiAliasing = antiAliasing;
  p.vSyncCount = vSyncCount;
  p.masterTextureLimit = textureLimit;
  // Clamped before the cast, so the enumeration never receives a number outside 0 to 2: 5 becomes
  // 2 and -1 becomes 0. The skin weights below are treated the same way.
  p.anisotropicFiltering = static_cast<engine::AnisotropicFiltering>(std::clamp(anisotropicFiltering, 0, 2));
  p.shadowDistance = shadowDistance;
  p.shadowCascades = shadowCascades;
  // Zero means close fit; every other number, negatives included, means stable fit.
  p.shadowProjection = shadowProjection == 0 ? engine::ShadowProjection::CloseFit : engine::ShadowProjection::StableFit;
  p.skinWeights = static_cast<engine::SkinWeights>(std::clamp(blendWeights, 0, 2));
  return p;
}

void applyQualityLevels(engine::QualitySettings& quality, const std::vector<QualityLevel>& levels) {
  if (levels.empty()) return;
  // Both lists are filled in step, so a name and its preset share one index.
  std::vector<std::string> names;
  std::vector<engine::QualityPreset> presets;
  for (const QualityLevel& level : levels) {
    names.push_back(level.name);
    presets.push_back(level.preset());
  }
  quality.setLevels(std::move(names), std::move(presets));
}

}  // namespace game

namespace engine {

void FieldCodec<game::QualityLevel>::read(game::QualityLevel& out, const nlohmann::json& v, const BindContext& ctx) {
  ObjectFieldReader reader(v, ctx, "a quality level");
  reader.read("name", out.name, true);
  reader.read("antiAliasing", out.antiAliasing);
  reader.read("vSyncCount", out.vSyncCount);
  reader.read("textureLimit", out.textureLimit);
  reader.read("anisotropicFiltering", out.anisotropicFiltering);
  reader.read("shadowDistance", out.shadowDistance);
  reader.read("shadowCascades", out.shadowCascades);
  reader.read("shadowProjection", out.shadowProjection);
  reader.read("blendWeights", out.blendWeights);
  reader.finish();
}

}  // namespace engine
