#include "engine/render/gl/GlResources.h"

#include "engine/render/gl/GlShaders.h"

namespace engine::gl {

MeshProgram::MeshProgram(ContextKind kind) : program(kind, "mesh", shaders::kMeshVertex, shaders::kMeshFragment) {
  mvp = program.uniform("uMvp");
  normalMatrix = program.uniform("uNormalMatrix");
  mainST = program.uniform("uMainST");
  texture = program.uniform("uTexture");
  color = program.uniform("uColor");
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
    : kind(kind_), textures(assets), meshes(assets), meshProgram(kind_), spriteProgram(kind_) {}

void setBlend(Blend blend) {
  if (blend == Blend::Off) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  if (blend == Blend::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace engine::gl
