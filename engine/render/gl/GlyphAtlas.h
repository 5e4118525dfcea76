#pragma once
// Glyphs rendered once with SDL_ttf and kept in atlas textures (one channel, drawn as white with alpha).
// Fonts come from fontconfig: a Latin sans face first, a CJK-capable sans face for what it lacks.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl/GlObjects.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::gl {

/// Font files found through fontconfig: the Latin face, then the CJK fallback (may be the same file).
struct FontFiles {
  std::string latin;
  int latinIndex = 0;
  std::string cjk;
  int cjkIndex = 0;
};
/// Asks fontconfig; throws std::runtime_error when no sans font is installed at all.
FontFiles findFontFiles();

struct Glyph {
  /// Atlas page; -1 for glyphs with nothing to draw (spaces).
  int page = -1;
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};
  /// Top-left of the picture from the pen position on the line's top, pixels (y down).
  glm::vec2 offset{0.0f};
  glm::vec2 size{0.0f};
  float advance = 0.0f;
};

class GlyphAtlas {
 public:
  GlyphAtlas();
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  /// Pixel sizes are rounded and kept within 4 … 200.
  static int clampSize(float pixels);

  const Glyph& glyph(char32_t codepoint, int pixelSize, bool bold, bool italic);
  /// Distance between baselines of two lines, pixels.
  float lineHeight(int pixelSize, bool bold, bool italic);
  GLuint pageTexture(int page) const { return pages_[static_cast<std::size_t>(page)].texture.get(); }

 private:
  struct Face;
  struct Page {
    TextureName texture;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
  };
  TTF_Font* font(int face, int pixelSize, bool bold, bool italic);
  Glyph render(char32_t codepoint, int pixelSize, bool bold, bool italic);
  /// Finds room for a w × h picture; returns the page and sets the corner.
  int allocate(int w, int h, int& x, int& y);

  std::vector<std::unique_ptr<Face>> faces_;
  std::unordered_map<std::uint64_t, TTF_Font*> fonts_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::vector<Page> pages_;
};

}  // namespace engine::gl
