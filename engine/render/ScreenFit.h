#pragma once
// Where a picture of the world's screen size sits in a window of another size: scaled to fit whole, kept
// in proportion and centred (bars on two sides). Used when a replay keeps the screen it was recorded on.
#include <algorithm>

#include <glm/glm.hpp>

namespace engine {

struct ScreenFit {
  glm::vec2 offset{0.0f};  // window pixels of the picture's bottom-left corner
  float scale = 1.0f;      // window pixels per screen pixel

  static ScreenFit of(glm::vec2 screen, glm::vec2 window) {
    ScreenFit f;
    if (screen.x < 1.0f || screen.y < 1.0f || window.x < 1.0f || window.y < 1.0f || screen == window) return f;
    f.scale = std::min(window.x / screen.x, window.y / screen.y);
    f.offset = (window - screen * f.scale) * 0.5f;
    return f;
  }
  glm::vec2 toWindow(glm::vec2 p) const { return offset + p * scale; }
  glm::vec2 toScreen(glm::vec2 p) const { return (p - offset) / scale; }
  /// A rectangle (x, y, width, height) of screen pixels in window pixels, rounded out.
  glm::ivec4 rect(float x, float y, float w, float h) const {
    const glm::vec2 a = glm::floor(toWindow({x, y})), b = glm::ceil(toWindow({x + w, y + h}));
    return {static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x), static_cast<int>(b.y - a.y)};
  }
};

}  // namespace engine
