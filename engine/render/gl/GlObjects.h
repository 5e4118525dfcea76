/*
 * Ties each GL object name to one C++ owner. The make functions generate a name and return it
 * wrapped, moves pass it on, and the last owner gives it to the delete function its type was built
 * with. The GL context must therefore still be current when a non-empty wrapper is destroyed.
 */
#pragma once
// Owning wrappers for GL object names: each deletes its name when it goes, and moves but never copies.
#include <utility>

#include <epoxy/gl.h>

namespace engine::gl {

// With the delete function as template argument, a Buffer and a TextureName are different types
// and cannot be mixed up.
template <void (*Delete)(GLuint)>
class Name {
 public:
  Name() = default;
  explicit Name(GLuint id) : id_(id) {}
  ~Name() { reset(); }
  Name(Name&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
  Name& operator=(Name&& o) noexcept {
    // Without this test a self-move would delete the name it is meant to keep.
    if (this != &o) {
      reset();
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  Name(const Name&) = delete;
  Name& operator=(const Name&) = delete;

  GLuint get() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void reset() {
    // Zero stands for no object, so an emptied or moved-from wrapper deletes nothing.
    if (id_) Delete(id_);
    id_ = 0;
  }

 private:
  GLuint id_ = 0;
};

namespace detail {
// These wrappers give every delete call the one signature Name takes; libepoxy's own gl names are
// function pointer variables, which cannot be template arguments.
inline void deleteBuffer(GLuint id) { glDeleteBuffers(1, &id); }
inline void deleteVertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
inline void deleteTexture(GLuint id) { glDeleteTextures(1, &id); }
inline void deleteProgram(GLuint id) { glDeleteProgram(id); }
inline void deleteShader(GLuint id) { glDeleteShader(id); }
inline void deleteFramebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
}  // namespace detail

using Buffer = Name<detail::deleteBuffer>;
using VertexArray = Name<detail::deleteVertexArray>;
using TextureName = Name<detail::deleteTexture>;
using ProgramName = Name<detail::deleteProgram>;
using ShaderName = Name<detail::deleteShader>;
using Framebuffer = Name<detail::deleteFramebuffer>;

inline Buffer makeBuffer() {
  GLuint id = 0;
  glGenBuffers(1, &id);
  return Buffer(id);
}
inline VertexArray makeVertexArray() {
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  return VertexArray(id);
}
inline TextureName makeTexture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  return TextureName(id);
}

}  // namespace engine::gl
