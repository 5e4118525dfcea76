// A floating-point RGBA picture with straight alpha, shapes painted through signed distances, and a
// PNG writer. The generators draw everything through this one small layer.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct V2 {
  float x = 0, y = 0;
  V2() = default;
  V2(float x_, float y_) : x(x_), y(y_) {}
  V2 operator+(V2 o) const { return {x + o.x, y + o.y}; }
  V2 operator-(V2 o) const { return {x - o.x, y - o.y}; }
  V2 operator*(float k) const { return {x * k, y * k}; }
  V2 operator/(float k) const { return {x / k, y / k}; }
};
inline float dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float len(V2 a) { return std::sqrt(dot(a, a)); }
inline V2 rot(V2 p, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}
constexpr float kPi = 3.14159265358979f;
inline float rad(float degrees) { return degrees * kPi / 180.0f; }
inline float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
inline float mix(float a, float b, float t) { return a + (b - a) * t; }
inline float smooth(float e0, float e1, float v) {
  const float t = clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
  Rgba() = default;
  constexpr Rgba(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  Rgba withAlpha(float k) const { return {r, g, b, a * k}; }
  Rgba scaled(float k) const { return {r * k, g * k, b * k, a}; }
};
/// "#rrggbb" to a colour.
Rgba hex(const char* text, float alpha = 1.0f);
Rgba mix(Rgba a, Rgba b, float t);
/// Lightens toward white (k > 0) or darkens toward black (k < 0).
Rgba tone(Rgba c, float k);

/// A signed distance in pixels: negative inside the shape.
using Sdf = std::function<float(V2)>;
/// The paint at a point (pixel coordinates, y down).
using Paint = std::function<Rgba(V2)>;

inline Paint solid(Rgba c) {
  return [c](V2) { return c; };
}

struct Box {
  int x0, y0, x1, y1;
};

class Canvas {
 public:
  Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});
  int width() const { return w_; }
  int height() const { return h_; }
  Rgba& at(int x, int y) { return px_[static_cast<std::size_t>(y) * w_ + x]; }
  const Rgba& at(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }

  /// Paints `paint` where `shape` is inside, with an edge `soft` pixels wide (1 is a crisp antialiased
  /// edge, larger values blur), limited to `box` when given.
  void fill(const Sdf& shape, const Paint& paint, float soft = 1.0f, const Box* box = nullptr);
  void fill(const Sdf& shape, Rgba colour, float soft = 1.0f, const Box* box = nullptr) {
    fill(shape, solid(colour), soft, box);
  }
  /// Paints over every pixel.
  void wash(const Paint& paint);
  /// Composites `other` over this canvas with its top-left corner at (x, y).
  void draw(const Canvas& other, int x, int y, float opacity = 1.0f);
  /// Multiplies every pixel's alpha by `mask` (0..1) at that point.
  void maskAlpha(const std::function<float(V2)>& mask);
  /// A copy shrunk by a whole factor (box filter, alpha-weighted).
  Canvas downsample(int factor) const;
  /// Writes an 8-bit PNG; RGB only when `alpha` is false.
  void savePng(const std::string& path, bool alpha = true) const;

 private:
  void blend(Rgba& dst, Rgba src, float coverage);
  int w_, h_;
  std::vector<Rgba> px_;
};

}  // namespace art
