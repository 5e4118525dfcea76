/*
 * Stores keyframes, samples them at a clip time and reads them from level data. Keys live in
 * parallel arrays that addKey extends together; locate() turns a time into a key index and a
 * fraction, and the two samplers blend from there. The codec reads the curve's own members first,
 * then passes each key through readKey, which enforces the time order that locate()'s search
 * depends on.
 */
#include "engine/anim/TransformCurve.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Transform.h"

namespace engine {

void TransformCurve::addKey(float time, const glm::vec3& value, KeyInterpolation how) {
  times.push_back(time);
  values.push_back(value);
  interpolation.push_back(how);
  // `property` must be set before the first key is added, or a rotation curve ends up without
  // quaternions and samples as the identity.
  if (property == CurveProperty::Rotation) rotations.push_back(quatFromEuler(value));
}

// With linear keys at 0, 0.4 and 0.6, time 0.1 gives {0, 0.25}, and 0.4 itself gives {1, 0}. A
// fraction above zero is returned only when a next key exists, which lets the samplers read at + 1
// unchecked. An empty curve also yields index 0, so they test for that first.
std::pair<std::size_t, float> TransformCurve::locate(float time) const {
  const std::size_t n = times.size();
  if (n <= 1 || time <= times.front()) return {0, 0.0f};
  if (time >= times.back()) return {n - 1, 0.0f};
  // The first key after `time`; curves have a handful of keys, so a short search.
  const std::size_t next = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  const std::size_t at = next - 1;
  if (interpolation[at] == KeyInterpolation::Stepped) return {at, 0.0f};
  // Strictly growing times keep this divisor above zero.
  return {at, (time - times[at]) / (times[next] - times[at])};
}

glm::vec3 TransformCurve::sampleVector(float time) const {
  // A curve without keys gives the neutral value: scale 1, position 0.
  if (values.empty()) return glm::vec3(property == CurveProperty::Scale ? 1.0f : 0.0f);
  const auto [at, f] = locate(time);
  if (f <= 0.0f) return values[at];
  return glm::mix(values[at], values[at + 1], f);
}

glm::quat TransformCurve::sampleRotation(float time) const {
  if (rotations.empty()) return glm::quat(1, 0, 0, 0);
  const auto [at, f] = locate(time);
  if (f <= 0.0f) return rotations[at];
  // Keys a clip holds lie close together, where a normalised straight blend is as good as an arc and
  // much cheaper; the shorter way round, as an arc would go.
  const glm::quat a = rotations[at];
  glm::quat b = rotations[at + 1];
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(a * (1.0f - f) + b * f);
}

namespace {

void readKey(TransformCurve& curve, KeyInterpolation fallback, const nlohmann::json& v, const BindContext& ctx) {
  float time = 0.0f;
  glm::vec3 value(0.0f);
  KeyInterpolation how = fallback;
  if (v.is_array()) {
    float raw[4];
    readFloats<4>(raw, v, ctx, 4);
    time = raw[0];
    // The short form has no room for an interpolation, so such a key takes the curve's.
    value = {raw[1], raw[2], raw[3]};
  } else {
    ObjectFieldReader reader(v, ctx, "a key");
    reader.read("time", time, true);
    reader.read("value", value, true);
    reader.read("interpolation", how);
    reader.finish();
  }
  if (time < 0.0f) ctx.fail("key time " + std::to_string(time) + " is before the clip's start");
  // Equal times fail too: a second key at 0.4 would leave a span of zero length.
  if (!curve.times.empty() && !(time > curve.times.back()))
    ctx.fail("key time " + std::to_string(time) + " does not come after the key before it (" +
             std::to_string(curve.times.back()) + "); keys must be in time order");
  curve.addKey(time, value, how);
}

}  // namespace

void FieldCodec<TransformCurve>::read(TransformCurve& out, const nlohmann::json& v, const BindContext& ctx) {
  ObjectFieldReader reader(v, ctx, "a curve");
  TransformCurve curve;
  KeyInterpolation how = KeyInterpolation::Linear;
  reader.read("path", curve.path);
  reader.read("property", curve.property, true);
  reader.read("interpolation", how);
  // Taken raw because a key can be built only once the curve's property and default interpolation
  // are known.
  const nlohmann::json* keys = reader.take("keys");
  reader.finish();
  if (!keys) ctx.fail("a curve needs \"keys\"");
  // Dereferences `keys`, so it relies on the fail() above not returning.
  if (!keys->is_array() || keys->empty())
    ctx.fail("a curve's \"keys\" is a list of at least one key, found " + describeJson(*keys));
  for (std::size_t i = 0; i < keys->size(); ++i) {
    BindContext key = ctx;
    // Extends the field path, so an error in the third key names ".keys[2]".
    key.field = ctx.field + ".keys[" + std::to_string(i) + "]";
    readKey(curve, how, (*keys)[i], key);
  }
  out = std::move(curve);
}

}  // namespace engine
