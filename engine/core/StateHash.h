#pragma once
// The rule state of a world folded into 64 bits, the same on every run and machine for the same seed,
// level data and input. Replays and the two-player battle compare it to notice a divergence.
#include <cmath>
#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

namespace engine {

/// Values are folded a 64-bit word at a time (a string: its length, then its bytes eight to a word,
/// little-endian whatever the machine), each step a bijection of the running value, so that changing any
/// one value always changes the hash; value() mixes the result once more so that near states look apart.
class StateHasher {
 public:
  void add(std::uint64_t v) {
    hash_ = (hash_ ^ v) * 0x100000001b3ull;
    hash_ ^= hash_ >> 29;
  }
  void add(std::int64_t v) { add(static_cast<std::uint64_t>(v)); }
  void add(int v) { add(static_cast<std::int64_t>(v)); }
  void add(bool v) { add(std::uint64_t{v ? 1u : 0u}); }
  void add(std::string_view s) {
    add(static_cast<std::uint64_t>(s.size()));
    std::uint64_t word = 0;
    int filled = 0;
    for (char c : s) {
      word |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(c)) << (8 * filled);
      if (++filled == 8) {
        add(word);
        word = 0;
        filled = 0;
      }
    }
    if (filled > 0) add(word);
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
  std::uint64_t value() const {
    std::uint64_t h = hash_;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
  }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace engine
