#pragma once
// Keyframed curves that move, turn and scale the child objects of an animated object. A clip carries a
// set of them (shared by every object that plays the clip); the window samples them from the clip clocks.
//
//   {"path": "ArmR", "property": "rotation", "interpolation": "linear",
//    "keys": [[0, -40, 0, 0], [0.4, 40, 0, 0], {"time": 0.6, "value": [0, 0, 0], "interpolation": "stepped"}]}
//
// A key is [time, x, y, z] or an object; rotation values are Euler degrees (as a transform's rotation is
// written), positions and scales are local values. A stepped key holds its value until the next key; a
// linear one slides toward it (rotations by the shorter way round). The path is a path of child names below the animated object ("" is the
// object itself).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/FieldCodec.h"

namespace engine {

enum class CurveProperty { Position, Rotation, Scale };
enum class KeyInterpolation { Linear, Stepped };

constexpr auto enumEntries(CurveProperty) {
  return std::array{std::pair{"position", CurveProperty::Position}, std::pair{"rotation", CurveProperty::Rotation},
                    std::pair{"scale", CurveProperty::Scale}};
}
constexpr auto enumEntries(KeyInterpolation) {
  return std::array{std::pair{"linear", KeyInterpolation::Linear}, std::pair{"stepped", KeyInterpolation::Stepped}};
}

/// One animated property of one child, keys in time order.
struct TransformCurve {
  std::string path;
  CurveProperty property = CurveProperty::Position;
  /// Seconds into the clip, strictly growing.
  std::vector<float> times;
  /// Positions and scales (rotations keep their Euler degrees here too, for writing back).
  std::vector<glm::vec3> values;
  /// Rotations as quaternions, filled for rotation curves only.
  std::vector<glm::quat> rotations;
  /// How each key leads to the next.
  std::vector<KeyInterpolation> interpolation;

  /// Appends a key (rotation values in Euler degrees); times must grow.
  void addKey(float time, const glm::vec3& value, KeyInterpolation how = KeyInterpolation::Linear);

  /// The value at `time` seconds (clamped to the first and last key): positions and scales.
  glm::vec3 sampleVector(float time) const;
  /// The rotation at `time` seconds (clamped likewise).
  glm::quat sampleRotation(float time) const;
  float lastTime() const { return times.empty() ? 0.0f : times.back(); }

 private:
  /// The key at or before `time` and how far (0..1) the value has moved toward the next.
  std::pair<std::size_t, float> locate(float time) const;
};

/// The curves of one clip; shared by every player of that clip, never changed once loaded.
struct ClipCurves {
  std::vector<TransformCurve> curves;
};

template <>
struct FieldCodec<TransformCurve> : DefaultCopy<TransformCurve> {
  static std::string describe() { return "transform curve"; }
  static void read(TransformCurve& out, const nlohmann::json& v, const BindContext& ctx);
};

}  // namespace engine
