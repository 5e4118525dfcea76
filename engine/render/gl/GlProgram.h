#pragma once
// A linked shader program. Sources are written once without a version line; the right one is put in
// front for the context in use ("#version 300 es" or "#version 330 core").
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/gl/GlObjects.h"

namespace engine::gl {

/// Which kind of context is current: OpenGL ES 3.0, or desktop GL 3.3 core as the fallback.
enum class ContextKind { Es30, Core33 };

class Program {
 public:
  /// Compiles and links; throws std::runtime_error with the compiler's log and `name` on failure.
  Program(ContextKind kind, std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);

  GLuint id() const { return program_.get(); }
  void use() const { glUseProgram(program_.get()); }
  /// Location of a uniform (cached); -1 when the program has none of that name.
  GLint uniform(const char* name);

 private:
  ProgramName program_;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine::gl
