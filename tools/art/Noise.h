// Value noise and fractal sums of it, for terrain, smoke and worn metal.
#pragma once
#include <cstdint>

#include "Canvas.h"

namespace art {

float hash2(int x, int y, std::uint32_t seed);
/// Smooth noise in [0, 1] with features about one unit apart.
float valueNoise(V2 p, std::uint32_t seed);
/// A sum of `octaves` layers of value noise, each twice as fine and half as strong; [0, 1].
float fbm(V2 p, int octaves, std::uint32_t seed);
/// Noise that wraps every `period` units in x and y (for tiling textures).
float tiledNoise(V2 p, int period, std::uint32_t seed);
float tiledFbm(V2 p, int period, int octaves, std::uint32_t seed);

}  // namespace art
