#pragma once
// What the scene and the interface drawing share: the context kind, caches of pictures, glyphs and
// meshes, the two programs and the per-frame vertex stream. Made once the GL context is current.
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/render/gl/MeshCache.h"
#include "engine/render/gl/StreamBuffer.h"
#include "engine/render/gl/TextureCache.h"

namespace engine::gl {

struct MeshProgram {
  explicit MeshProgram(ContextKind kind);
  Program program;
  GLint mvp, normalMatrix, mainST, texture, color, lit, ambient, lightDirection, lightColor;
};

struct SpriteProgram {
  explicit SpriteProgram(ContextKind kind);
  Program program;
  GLint mvp, texture;
};

struct GlResources {
  GlResources(ContextKind kind, Assets& assets);
  ContextKind kind;
  TextureCache textures;
  GlyphAtlas glyphs;
  MeshCache meshes;
  MeshProgram meshProgram;
  SpriteProgram spriteProgram;
  StreamBuffer stream;
};

enum class Blend { Off, Alpha, Additive };
inline Color multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
void setBlend(Blend blend);

}  // namespace engine::gl
