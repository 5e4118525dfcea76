#pragma once
// Pictures on the GPU, loaded with SDL_image on first use and kept by asset path. A picture that cannot be
// loaded is reported once and drawn white. Rows are stored bottom first, so v = 0 is the picture's bottom.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/QualitySettings.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlObjects.h"

namespace engine {
class Assets;
}

namespace engine::gl {

class TextureCache {
 public:
  explicit TextureCache(Assets& assets);

  /// The GL texture of a picture; the white texture for none.
  GLuint get(const Texture* texture);
  /// 1 × 1 white.
  GLuint white() const { return white_.get(); }
  /// White with alpha fading from the centre to the edge: soft particles and light pools.
  GLuint soft() const { return soft_.get(); }
  /// Whether a texture (as returned by get) has pixels that are not fully opaque.
  bool translucent(GLuint texture) const { return translucent_.count(texture) != 0; }

  /// Applies the texture size limit (by the first mipmap level drawn) and anisotropic filtering to every
  /// picture, now and for those loaded later.
  void applyQuality(int textureLimit, AnisotropicFiltering filtering);

 private:
  struct Entry {
    TextureName name;
    int levels = 1;
  };
  void configure(const Entry& entry) const;

  Assets& assets_;
  std::unordered_map<std::string, Entry> byPath_;
  TextureName white_, soft_;
  std::unordered_set<GLuint> translucent_;
  int textureLimit_ = 0;
  AnisotropicFiltering filtering_ = AnisotropicFiltering::Enable;
  float maxAnisotropy_ = 1.0f;
};

}  // namespace engine::gl
