#pragma once
// What the scene and the interface drawing share: the context kind, caches of pictures, glyphs and
// meshes, the programs and the per-frame vertex stream. Made once the GL context is current; each program
// is compiled when it is first drawn with.
#include "engine/render/ScreenFit.h"
#include <memory>

#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/render/gl/MeshCache.h"
#include "engine/render/gl/StreamBuffer.h"
#include "engine/render/gl/TextureCache.h"

namespace engine::gl {

struct MeshProgram {
  /// The lit-or-unlit mesh program, or with `flat` the flat-lit one (uLit is -1 there); `blended` for
  /// meshes drawn with blending (solid ones never discard a pixel); `withPicture` for materials with one.
  MeshProgram(ContextKind kind, bool flat, bool blended, bool withPicture);
  Program program;
  GLint viewProjection, mainST, texture, lit, ambient, lightDirection, lightColor;
};

/// What each instance of an instanced mesh draw brings (vertex attributes 3 to 5 and 7): the top three
/// rows of its model matrix, and its colour.
struct MeshInstance {
  float modelRows[12];
  float color[4];
};

/// The instances of a frame's mesh draws, uploaded once, in drawing order.
class InstanceBuffer {
 public:
  InstanceBuffer() : buffer_(makeBuffer()) {}
  void clear() { instances_.clear(); }
  std::uint32_t add(const glm::mat4& model, const Color& color);
  void upload();
  /// Points the instance attributes of the bound vertex array at the instances from `first` on.
  void bindFrom(std::uint32_t first) const;

 private:
  std::vector<MeshInstance> instances_;
  Buffer buffer_;
  std::size_t capacity_ = 0;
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
  MeshProgram& meshProgram(bool flat, bool blended, bool textured);
  SpriteProgram& spriteProgram();
  StreamBuffer stream;
  InstanceBuffer instances;
  /// Where the world's screen sits in the window (identity unless a replay keeps its recorded size).
  ScreenFit fit;
  void viewport(float x, float y, float w, float h) const {
    const glm::ivec4 r = fit.rect(x, y, w, h);
    glViewport(r.x, r.y, r.z, r.w);
  }
  void scissor(float x, float y, float w, float h) const {
    const glm::ivec4 r = fit.rect(x, y, w, h);
    glScissor(r.x, r.y, std::max(r.z, 0), std::max(r.w, 0));
  }

 private:
  // By flat-lit, blended, then textured.
  std::unique_ptr<MeshProgram> meshPrograms_[2][2][2];
  std::unique_ptr<SpriteProgram> sprite_;
};

enum class Blend { Off, Alpha, Additive };
inline Color multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
void setBlend(Blend blend);

}  // namespace engine::gl
