#pragma once
// Small maths helpers on top of glm, with the rules the game relies on.
#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

namespace engine::maths {

inline float clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline int clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
inline float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

/// Interpolation with t clamped to [0, 1].
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * clamp01(t); }
inline glm::vec2 lerp(const glm::vec2& a, const glm::vec2& b, float t) { return a + (b - a) * clamp01(t); }
/// Interpolation with t not clamped.
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where v lies between a and b, clamped to [0, 1]; 0 when a equals b.
inline float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }

/// Hermite interpolation from `from` to `to` with t clamped to [0, 1] (zero slope at both ends).
inline float smoothStep(float from, float to, float t) {
  t = clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

/// Goes from 0 up to `length` and back down again as t grows.
inline float repeat(float t, float length) {
  if (length <= 0.0f) return 0.0f;
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float pingPong(float t, float length) {
  t = repeat(t, length * 2.0f);
  return length - std::abs(t - length);
}

/// Moves `current` toward `target` by at most `maxDelta`.
inline float moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
  const glm::vec3 d = target - current;
  const float len = glm::length(d);
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

/// Float to int rounding toward zero, as the game's conversions do; out-of-range values saturate.
inline int toIntTowardZero(float v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}
inline int floorToInt(float v) { return toIntTowardZero(std::floor(v)); }
inline int ceilToInt(float v) { return toIntTowardZero(std::ceil(v)); }
/// Nearest whole number; halves go to the even neighbour.
inline int roundToInt(float v) { return toIntTowardZero(std::nearbyint(v)); }

inline float distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }
inline float deltaAngle(float current, float target) {
  float d = repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

}  // namespace engine::maths
