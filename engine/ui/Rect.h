#pragma once
// An axis-aligned rectangle: corner (x, y), width and height. Which corner depends on the space it is in:
// screen pixels and the interface's draw list have their origin at the bottom left, the immediate-mode
// pass (engine::gui) at the top left.
#include <glm/glm.hpp>

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
  static Rect fromMinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Edges included, so a point on the border of two neighbours is inside both.
  bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  /// The overlap of two rectangles; zero-sized when they do not meet.
  Rect intersect(const Rect& o) const {
    const glm::vec2 lo = glm::max(min(), o.min());
    const glm::vec2 hi = glm::max(lo, glm::min(max(), o.max()));
    return fromMinMax(lo, hi);
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
