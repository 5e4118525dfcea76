/*
 * Turns integer grid points into repeatable pseudo-random values and blends them into smooth
 * noise. The public noise functions all go through lattice(), where a period of 0 means no
 * wrapping. The fractal sums divide by their total weight, which keeps them in [0, 1].
 */
#include "Noise.h"

#include <cmath>

namespace art {

float hash2(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xffffff) / float(0xffffff);
}

namespace {

float lattice(V2 p, std::uint32_t seed, int period) {
  const int x0 = static_cast<int>(std::floor(p.x)), y0 = static_cast<int>(std::floor(p.y));
  const float fx = p.x - x0, fy = p.y - y0;
  const float u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy);
  auto at = [&](int x, int y) {
    if (period > 0) {
      // The second modulo brings negative coordinates into range: -1 with period 4 becomes 3.
      x = ((x % period) + period) % period;
      y = ((y % period) + period) % period;
    }
    return hash2(x, y, seed);
  };
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return mix(mix(a, b, u), mix(c, d, u), v);
}

}  // namespace

float valueNoise(V2 p, std::uint32_t seed) { return lattice(p, seed, 0); }

float fbm(V2 p, int octaves, std::uint32_t seed) {
  float sum = 0, weight = 0.5f, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += valueNoise(p, seed + 17u * i) * weight;
    total += weight;
    // At 2.03 instead of 2, the grids of successive layers do not line up.
    p = p * 2.03f;
    weight *= 0.5f;
  }
  return sum / total;
}

float tiledNoise(V2 p, int period, std::uint32_t seed) { return lattice(p, seed, period); }

float tiledFbm(V2 p, int period, int octaves, std::uint32_t seed) {
  float sum = 0, weight = 0.5f, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += lattice(p, seed + 17u * i, period) * weight;
    total += weight;
    p = p * 2.0f;
    // Period and coordinates double together, so each finer layer still repeats over the original
    // tile.
    period *= 2;
    weight *= 0.5f;
  }
  return sum / total;
}

}  // namespace art
