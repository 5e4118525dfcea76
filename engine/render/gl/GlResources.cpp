/*
 * Builds shader programs when they are first asked for and keeps them, fills the buffer of
 * per-instance data for mesh draws, and sets the blending. Instances go through add(), then
 * upload(), then bindFrom() with the index add() returned for the first one to draw.
 */
#include "engine/render/gl/GlResources.h"

#include <algorithm>
#include <cstddef>
#include <string>


#include "engine/render/gl/GlShaders.h"

namespace engine::gl {

// The variant is chosen by #define lines, which land after the version line that compile() puts in
// front. TEXTURED goes to both stages, BLENDED to the fragment stage only.
MeshProgram::MeshProgram(ContextKind kind, bool flat, bool blended, bool withPicture)
    : program(kind,
              std::string(blended ? "blended " : "") + (withPicture ? "textured " : "") + (flat ? "flat mesh" : "mesh"),
              std::string(withPicture ? "#define TEXTURED\n" : "") + (flat ? shaders::kFlatMeshVertex : shaders::kMeshVertex),
              std::string(blended ? "#define BLENDED\n" : "") + (withPicture ? "#define TEXTURED\n" : "") +
                  (flat ? shaders::kFlatMeshFragment : shaders::kMeshFragment)) {
  // A variant that does not use one of these uniforms gets -1, which glUniform calls silently
  // ignore.
  viewProjection = program.uniform("uViewProjection");
  mainST = program.uniform("uMainST");
  texture = program.uniform("uTexture");
  lit = program.uniform("uLit");
  ambient = program.uniform("uAmbient");
  lightDirection = program.uniform("uLightDirection");
  lightColor = program.uniform("uLightColor");
}

SpriteProgram::SpriteProgram(ContextKind kind)
    : program(kind, "sprite", shaders::kSpriteVertex, shaders::kSpriteFragment) {
  mvp = program.uniform("uMvp");
  texture = program.uniform("uTexture");
}

GlResources::GlResources(ContextKind kind_, Assets& assets)
    : kind(kind_), textures(assets), meshes(assets) {}

// One slot for each of the 2 × 2 × 2 variants. If building throws, the slot stays empty and the
// next call tries again.
MeshProgram& GlResources::meshProgram(bool flat, bool blended, bool textured) {
  auto& slot = meshPrograms_[flat ? 1 : 0][blended ? 1 : 0][textured ? 1 : 0];
  if (!slot) slot = std::make_unique<MeshProgram>(kind, flat, blended, textured);
  return *slot;
}

SpriteProgram& GlResources::spriteProgram() {
  if (!sprite_) sprite_ = std::make_unique<SpriteProgram>(kind);
  return *sprite_;
}

std::uint32_t InstanceBuffer::add(const glm::mat4& model, const Color& color) {
  MeshInstance& i = instances_.emplace_back();
  // glm indexes by column first, so this transposes: the x translation, model[3][0], lands in
  // modelRows[3]. The fourth row is left out, so the matrix must be affine.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column) i.modelRows[row * 4 + column] = model[column][row];
  i.color[0] = color.r;
  i.color[1] = color.g;
  i.color[2] = color.b;
  i.color[3] = color.a;
  return static_cast<std::uint32_t>(instances_.size() - 1);
}

void InstanceBuffer::upload() {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
  // Growth at least doubles: with 1000 bytes of capacity, a need of 1200 gives 2000 and a need of
  // 5000 gives 5000.
  const std::size_t bytes = instances_.size() * sizeof(MeshInstance);
  // A fresh store each frame, so the driver need not wait for last frame's draws.
  if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

// Shifts the attribute pointers so that instance `first` becomes instance 0 of the draw, as
// neither ES 3.0 nor GL 3.3 core has a base-instance draw. The pointers are recorded in the bound
// vertex array, so the mesh's own must be bound first.
void InstanceBuffer::bindFrom(std::uint32_t first) const {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
  const std::uintptr_t base = static_cast<std::uintptr_t>(first) * sizeof(MeshInstance);
  for (GLuint row = 0; row < 3; ++row) {
    glEnableVertexAttribArray(3 + row);
    glVertexAttribPointer(3 + row, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(base + row * 4 * sizeof(float)));
    // A divisor of 1 advances the attribute once per instance, not per vertex.
    glVertexAttribDivisor(3 + row, 1);
  }
  glEnableVertexAttribArray(7);
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
  glVertexAttribDivisor(7, 1);
}

void setBlend(Blend blend) {
  if (blend == Blend::Off) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  // Additive adds colour times alpha and leaves the target's alpha as it was. The other case mixes
  // colours by alpha and builds up coverage: 0.5 over 0.5 gives 0.75.
  if (blend == Blend::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace engine::gl
