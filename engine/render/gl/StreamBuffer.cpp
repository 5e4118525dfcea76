/*
 * Collects triangles in a CPU array and copies them into one vertex buffer whose layout the
 * constructor fixes. A round is clear(), then add(), triangle() or quad(), then one upload(), then
 * draw() for ranges of what was added. Reading size() before and after adding gives a range's
 * first vertex and count.
 */
#include "engine/render/gl/StreamBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::gl {

StreamBuffer::StreamBuffer() : vao_(makeVertexArray()), vbo_(makeBuffer()) {
  glBindVertexArray(vao_.get());
  // The buffer has to be bound before the attribute pointers are set, since each pointer records
  // the buffer bound at that moment.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(StreamVertex),
                        reinterpret_cast<void*>(offsetof(StreamVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(StreamVertex), reinterpret_cast<void*>(offsetof(StreamVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(StreamVertex),
                        reinterpret_cast<void*>(offsetof(StreamVertex, color)));
  glBindVertexArray(0);
}

void StreamBuffer::pack(const Color& c, std::uint8_t out[4]) {
  // Clamps first so the result fits a byte: 0.5 gives 127.5, rounded to 128, and 2.0 gives 255.
  auto to8 = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  out[0] = to8(c.r);
  out[1] = to8(c.g);
  out[2] = to8(c.b);
  out[3] = to8(c.a);
}

void StreamBuffer::add(const glm::vec3& position, glm::vec2 uv, const std::uint8_t color[4]) {
  StreamVertex v;
  v.position = position;
  v.uv = uv;
  std::copy(color, color + 4, v.color);
  vertices_.push_back(v);
}

void StreamBuffer::triangle(const Corner& a, const Corner& b, const Corner& c, const Color& color) {
  std::uint8_t rgba[4];
  pack(color, rgba);
  add(a.position, a.uv, rgba);
  add(b.position, b.uv, rgba);
  add(c.position, c.uv, rgba);
}

void StreamBuffer::quad(const Corner& a, const Corner& b, const Corner& c, const Corner& d, const Color& color) {
  std::uint8_t rgba[4];
  pack(color, rgba);
  add(a.position, a.uv, rgba);
  add(b.position, b.uv, rgba);
  add(c.position, c.uv, rgba);
  // The second triangle shares the diagonal a to c and keeps the winding of the first, so a quad
  // takes six vertices.
  add(a.position, a.uv, rgba);
  add(c.position, c.uv, rgba);
  add(d.position, d.uv, rgba);
}

void StreamBuffer::upload() {
  glBindVertexArray(vao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
  const std::size_t bytes = vertices_.size() * sizeof(StreamVertex);
  // Grows at least twofold, so slowly rising sizes seldom change it: from 1000 bytes, a need of
  // 1500 gives 2000 and a need of 5000 gives 5000.
  if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
  // A fresh store each frame, so the driver never waits on last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
}

void StreamBuffer::draw(std::uint32_t first, std::uint32_t count) const {
  if (count == 0) return;
  glBindVertexArray(vao_.get());
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

}  // namespace engine::gl
