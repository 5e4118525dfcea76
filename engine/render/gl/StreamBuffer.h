#pragma once
// Vertices written on the CPU each frame (texts, particles, the interface) and uploaded in one go, then
// drawn as ranges of triangles.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/gl/GlObjects.h"

namespace engine::gl {

struct StreamVertex {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};
  std::uint8_t color[4] = {255, 255, 255, 255};
};

struct Corner {
  glm::vec3 position;
  glm::vec2 uv;
};

class StreamBuffer {
 public:
  StreamBuffer();

  void clear() { vertices_.clear(); }
  std::uint32_t size() const { return static_cast<std::uint32_t>(vertices_.size()); }
  void add(const glm::vec3& position, glm::vec2 uv, const std::uint8_t color[4]);
  void triangle(const Corner& a, const Corner& b, const Corner& c, const Color& color);
  /// Two triangles: corners in order around the quad.
  void quad(const Corner& a, const Corner& b, const Corner& c, const Corner& d, const Color& color);
  /// Sends everything added since clear() to the GPU and binds the vertex layout.
  void upload();
  /// Draws `count` vertices from `first` (after upload()).
  void draw(std::uint32_t first, std::uint32_t count) const;

  static void pack(const Color& c, std::uint8_t out[4]);

 private:
  std::vector<StreamVertex> vertices_;
  VertexArray vao_;
  Buffer vbo_;
  std::size_t capacity_ = 0;
};

}  // namespace engine::gl
