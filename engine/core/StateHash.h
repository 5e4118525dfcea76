#pragma once
// The rule state of a world folded into 64 bits, the same on every run and machine for the same seed,
// level data and input. Replays and the two-player battle compare it to notice a divergence.
#include <cmath>
#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

namespace engine {

/// FNV-1a over the bytes of each value, little-endian whatever the machine.
class StateHasher {
 public:
  void add(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void add(std::int64_t v) { add(static_cast<std::uint64_t>(v)); }
  void add(int v) { add(static_cast<std::int64_t>(v)); }
  void add(bool v) { byte(v ? 1 : 0); }
  void add(std::string_view s) {
    add(static_cast<std::uint64_t>(s.size()));
    for (char c : s) byte(static_cast<std::uint8_t>(c));
  }
  /// A value in world units or seconds, rounded to 1/1000 so that printing-level noise does not count.
  void addRounded(double v) {
    if (!std::isfinite(v)) {
      add(std::uint64_t{0x7ff8000000000000ull});
      return;
    }
    add(static_cast<std::int64_t>(std::llround(v * 1000.0)));
  }
  void addRounded(const glm::vec3& v) {
    addRounded(v.x);
    addRounded(v.y);
    addRounded(v.z);
  }
  std::uint64_t value() const { return hash_; }

 private:
  void byte(std::uint8_t b) {
    hash_ ^= b;
    hash_ *= 0x100000001b3ull;
  }
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace engine
