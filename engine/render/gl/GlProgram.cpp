/*
 * Compiles a vertex and a fragment source, links them into one program and looks up its uniforms.
 * Failures at either stage throw with the driver's log, and the owning wrappers release whatever
 * GL objects exist by then.
 */
#include "engine/render/gl/GlProgram.h"

#include <stdexcept>
#include <vector>

namespace engine::gl {

namespace {

ShaderName compile(GLenum stage, ContextKind kind, std::string_view name, std::string_view body) {
  const std::string header = kind == ContextKind::Es30 ? "#version 300 es\nprecision highp float;\n"
                                                       : "#version 330 core\n";
  const std::string source = header + std::string(body);
  ShaderName shader(glCreateShader(stage));
  const char* text = source.c_str();
  glShaderSource(shader.get(), 1, &text, nullptr);
  glCompileShader(shader.get());
  GLint ok = 0;
  glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader.get(), GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so data() is a valid empty string when there is no log.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader.get(), length, nullptr, log.data());
    throw std::runtime_error("shader \"" + std::string(name) + "\" (" +
                             (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + ") does not compile: " + log.data());
  }
  return shader;
}

}  // namespace

Program::Program(ContextKind kind, std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
  ShaderName vs = compile(GL_VERTEX_SHADER, kind, name, vertexSource);
  ShaderName fs = compile(GL_FRAGMENT_SHADER, kind, name, fragmentSource);
  program_ = ProgramName(glCreateProgram());
  // GL keeps an attached shader alive until its program goes, so vs and fs may be deleted when the
  // constructor ends.
  glAttachShader(program_.get(), vs.get());
  glAttachShader(program_.get(), fs.get());
  glLinkProgram(program_.get());
  GLint ok = 0;
  glGetProgramiv(program_.get(), GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program_.get(), GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetProgramInfoLog(program_.get(), length, nullptr, log.data());
    throw std::runtime_error("shader \"" + std::string(name) + "\" does not link: " + log.data());
  }
}

// A result of -1 is cached as well, so a missing name is asked of the driver only once.
GLint Program::uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const GLint at = glGetUniformLocation(program_.get(), name);
  uniforms_.emplace(name, at);
  return at;
}

}  // namespace engine::gl
