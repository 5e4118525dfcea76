#pragma once
// A material: how a renderer draws. Loaded from level data (materials/*.json) and shared; a renderer that
// is changed at run time gets its own instance (Renderer::material()).
//
//   {"shader": "unlit" | "lit" | "litFlat" | "unlitTransparent" | "litTransparent" | "additive",
//    "color": [r, g, b, a], "mainTexture": "pictures/base.png",
//    "textures": {"_BumpMap": {"texture": "pictures/n.png", "offset": [0, 0], "scale": [1, 1]}},
//    "mainTextureOffset": [0, 0], "mainTextureScale": [1, 1], "renderQueue": 3000, "cullBackFaces": false}
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace engine {

/// LitFlat lights each face by its own plane, whatever normals the mesh has: faceted meshes can share
/// their corners between faces (a box of 8 corners instead of 24).
enum class Shader { Unlit, Lit, UnlitTransparent, LitTransparent, Additive, LitFlat };

struct TextureSlot {
  std::shared_ptr<const Texture> texture;
  glm::vec2 offset{0.0f};
  glm::vec2 scale{1.0f};
};

class Material {
 public:
  static constexpr const char* kMainTex = "_MainTex";

  std::string name;
  Shader shader = Shader::Unlit;
  /// Drawing order bucket: opaque below 2500, transparent from 2500 (drawn back to front).
  int renderQueue = 2000;
  /// Faces turned away from the camera are not drawn: for closed meshes, whose backs never show.
  bool cullBackFaces = false;

  Color color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }

  std::shared_ptr<const Texture> mainTexture() const { return texture(kMainTex); }
  void setMainTexture(std::shared_ptr<const Texture> t) { setTexture(kMainTex, std::move(t)); }
  glm::vec2 mainTextureOffset() const { return textureOffset(kMainTex); }
  void setMainTextureOffset(glm::vec2 o) { setTextureOffset(kMainTex, o); }
  glm::vec2 mainTextureScale() const { return textureScale(kMainTex); }
  void setMainTextureScale(glm::vec2 s) { setTextureScale(kMainTex, s); }

  /// Named textures ("_MainTex", "_BumpMap", ...); an unknown name reads as none, offset 0 and scale 1.
  std::shared_ptr<const Texture> texture(std::string_view slot) const;
  void setTexture(std::string_view slot, std::shared_ptr<const Texture> t);
  glm::vec2 textureOffset(std::string_view slot) const;
  void setTextureOffset(std::string_view slot, glm::vec2 offset);
  glm::vec2 textureScale(std::string_view slot) const;
  void setTextureScale(std::string_view slot, glm::vec2 scale);
  const std::map<std::string, TextureSlot, std::less<>>& textures() const { return textures_; }

  bool transparent() const {
    return shader == Shader::UnlitTransparent || shader == Shader::LitTransparent || shader == Shader::Additive ||
           renderQueue >= 2500;
  }
  bool lit() const { return shader == Shader::Lit || shader == Shader::LitTransparent || shader == Shader::LitFlat; }

 private:
  Color color_ = Color::white();
  std::map<std::string, TextureSlot, std::less<>> textures_;
};

}  // namespace engine
