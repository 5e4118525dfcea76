#pragma once
// What decides what a camera draws and in which order: the frustum test and the sort of a frame's items.
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace engine::gl {

/// The six planes of what a camera sees, from its view-projection matrix, each facing inwards.
struct Frustum {
  explicit Frustum(const glm::mat4& m) {
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    for (int i = 0; i < 3; ++i) {
      planes[2 * i] = row(3) + row(i);
      planes[2 * i + 1] = row(3) - row(i);
    }
    for (auto& p : planes) {
      const float length = glm::length(glm::vec3(p));
      p = length > 0.0f ? p / length : glm::vec4(0, 0, 0, 1);
    }
  }
  /// Whether a sphere (world units) is at least partly inside.
  bool touches(const glm::vec3& centre, float radius) const {
    for (const auto& p : planes)
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
  }
  glm::vec4 planes[6];
};

/// A float as 32 bits that order as the floats do (negative ones first).
inline std::uint32_t orderedBits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

/// Sorts (key, index) pairs by key, keeping the given order among equal keys: a radix sort, byte by byte
/// from the lowest, skipping bytes that are the same in every key. `scratch` is working space.
inline void sortByKey(std::vector<std::pair<std::uint64_t, std::uint32_t>>& items,
                      std::vector<std::pair<std::uint64_t, std::uint32_t>>& scratch) {
  if (items.size() < 2) return;
  scratch.resize(items.size());
  std::uint64_t all = items.front().first, differ = 0;
  for (const auto& item : items) differ |= item.first ^ all;
  for (int shift = 0; shift < 64; shift += 8) {
    if (((differ >> shift) & 0xFFu) == 0) continue;
    std::uint32_t start[257] = {};
    for (const auto& item : items) ++start[((item.first >> shift) & 0xFFu) + 1];
    for (int b = 0; b < 256; ++b) start[b + 1] += start[b];
    for (const auto& item : items) scratch[start[(item.first >> shift) & 0xFFu]++] = item;
    items.swap(scratch);
  }
}

}  // namespace engine::gl
