/*
 * Turns a code point, size and style into a small picture inside a shared texture, once, and
 * answers from a map afterwards. A miss renders with the main face, or with the fallback when only
 * that one has the character, crops the result, finds room on the newest page and uploads it.
 * Opened fonts are cached in the same way, by face, size and style. Rendering binds textures and
 * changes the unpack alignment, so a GL context must be current and callers must bind their own
 * texture afterwards.
 */
#include "engine/render/gl/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "engine/core/Log.h"

namespace engine::gl {

namespace {

constexpr int kPageSize = 1024;
// One empty texel to the right of and below each glyph, so that linear filtering at its edge does
// not pick up a neighbour.
constexpr int kPadding = 1;

// fontconfig answers with the nearest font it has, which need not cover the language asked for;
// render() therefore still checks each character.
bool match(FcConfig* config, const char* pattern, std::string& file, int& index) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!pat) return false;
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(config, pat, &result);
  FcPatternDestroy(pat);
  if (!found) return false;
  FcChar8* path = nullptr;
  bool ok = FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch && path;
  if (ok) {
    // The path belongs to the found pattern, so it is copied before that is destroyed.
    file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(found, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  }
  FcPatternDestroy(found);
  return ok;
}

// Style takes bits 0 and 1, the size starts at bit 2 and the face at bit 16: face 1, size 14, bold
// gives 65536 + 56 + 1 = 65593.
std::uint64_t fontKey(int face, int size, bool bold, bool italic) {
  return (static_cast<std::uint64_t>(face) << 16) | (static_cast<std::uint64_t>(size) << 2) |
         (bold ? 1u : 0u) | (italic ? 2u : 0u);
}

// The code point starts at bit 12. The largest clamped size gives 200 * 4 + 3 = 803, below 4096,
// so it cannot run into the code point; sizes from 1024 up would.
std::uint64_t glyphKey(char32_t cp, int size, bool bold, bool italic) {
  return (static_cast<std::uint64_t>(cp) << 12) | (static_cast<std::uint64_t>(size) << 2) | (bold ? 1u : 0u) |
         (italic ? 2u : 0u);
}

}  // namespace

FontFiles findFontFiles() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) throw std::runtime_error("fontconfig could not be started");
  FontFiles files;
  const bool latin = match(config, "sans-serif:lang=en", files.latin, files.latinIndex);
  const bool cjk = match(config, "sans-serif:lang=zh-cn", files.cjk, files.cjkIndex);
  FcConfigDestroy(config);
  if (!latin && !cjk) throw std::runtime_error("fontconfig finds no sans-serif font (install fonts-dejavu-core)");
  // When one search fails, both entries name the same face, and the atlas then keeps just one.
  if (!latin) files.latin = files.cjk, files.latinIndex = files.cjkIndex;
  if (!cjk) files.cjk = files.latin, files.cjkIndex = files.latinIndex;
  return files;
}

struct GlyphAtlas::Face {
  std::string path;
  int index = 0;
  // Read when the face is first opened: the fallback face is large and most texts never need it.
  std::vector<char> bytes;
};

namespace {
// The whole file in one read.
std::vector<char> readWhole(const std::string& path) {
  std::vector<char> bytes;
  // Opened at its end, so that tellg gives the size. An unopened, empty or partly read file comes
  // back as an empty vector, which callers take as unreadable.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return bytes;
  const std::streamoff size = in.tellg();
  if (size <= 0) return bytes;
  bytes.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(bytes.data(), size)) bytes.clear();
  return bytes;
}
}  // namespace

GlyphAtlas::GlyphAtlas() {
  if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
  const FontFiles files = findFontFiles();
  auto add = [&](const std::string& path, int index) {
    auto face = std::make_unique<Face>();
    face->path = path;
    face->index = index;
    faces_.push_back(std::move(face));
  };
  add(files.latin, files.latinIndex);
  if (files.cjk != files.latin || files.cjkIndex != files.latinIndex) add(files.cjk, files.cjkIndex);
  // The main face is read now, so that a missing font is told at start-up.
  faces_.front()->bytes = readWhole(files.latin);
  if (faces_.front()->bytes.empty()) throw std::runtime_error("font file " + files.latin + " cannot be read");
  log::info("Fonts: " + files.latin + (faces_.size() > 1 ? ", falling back to " + files.cjk : std::string()));
}

GlyphAtlas::~GlyphAtlas() {
  // Fonts read from the bytes held by the faces, so they are closed here, before the members are
  // destroyed.
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

// Infinite or not-a-number sizes become 14; 13.6 becomes 14 and 2 becomes 4.
int GlyphAtlas::clampSize(float pixels) {
  if (!std::isfinite(pixels)) return 14;
  return std::clamp(static_cast<int>(std::lround(pixels)), 4, 200);
}

TTF_Font* GlyphAtlas::font(int face, int pixelSize, bool bold, bool italic) {
  const std::uint64_t key = fontKey(face, pixelSize, bold, italic);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  Face& f = *faces_[static_cast<std::size_t>(face)];
  if (f.bytes.empty()) {
    f.bytes = readWhole(f.path);
    if (f.bytes.empty()) throw std::runtime_error("font file " + f.path + " cannot be read");
  }
  // SDL reads this memory in place, so the bytes must stay unmoved while the font is open. The 1
  // in the next call hands the stream to the font, which closes it.
  SDL_RWops* rw = SDL_RWFromConstMem(f.bytes.data(), static_cast<int>(f.bytes.size()));
  TTF_Font* font = TTF_OpenFontIndexRW(rw, 1, pixelSize, f.index);
  if (!font) throw std::runtime_error("font " + f.path + " cannot be opened: " + TTF_GetError());
  TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_.emplace(key, font);
  return font;
}

float GlyphAtlas::lineHeight(int pixelSize, bool bold, bool italic) {
  return static_cast<float>(TTF_FontLineSkip(font(0, pixelSize, bold, italic)));
}

// The reference stays valid when later glyphs are added, since an unordered_map does not move its
// elements. If render() throws, nothing is cached and the next call tries again.
const Glyph& GlyphAtlas::glyph(char32_t codepoint, int pixelSize, bool bold, bool italic) {
  const std::uint64_t key = glyphKey(codepoint, pixelSize, bold, italic);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  return glyphs_.emplace(key, render(codepoint, pixelSize, bold, italic)).first->second;
}

Glyph GlyphAtlas::render(char32_t codepoint, int pixelSize, bool bold, bool italic) {
  Glyph g;
  int face = 0;
  TTF_Font* primary = font(0, pixelSize, bold, italic);
  TTF_Font* chosen = primary;
  if (!TTF_GlyphIsProvided32(primary, codepoint) && faces_.size() > 1) {
    TTF_Font* fallback = nullptr;
    try {
      fallback = font(1, pixelSize, bold, italic);
    } catch (const std::exception& e) {
      // Texts the main face lacks are drawn with what it has, rather than not at all.
      log::warning(std::string(e.what()) + "; characters the main font lacks are not drawn");
      faces_.resize(1);
    }
    if (fallback && TTF_GlyphIsProvided32(fallback, codepoint)) {
      chosen = fallback;
      face = 1;
    }
  }
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(chosen, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0)
    g.advance = static_cast<float>(advance);
  // Blank and control characters keep their advance but take no atlas room; page stays -1.
  if (codepoint == U' ' || codepoint == U'\t' || codepoint < 0x20) return g;

  SDL_Surface* surface = TTF_RenderGlyph32_Blended(chosen, codepoint, SDL_Color{255, 255, 255, 255});
  if (!surface) return g;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (!argb) return g;
  // Crop to the drawn pixels so the atlas holds no empty margins.
  SDL_LockSurface(argb);
  const int w = argb->w, h = argb->h;
  auto alphaAt = [&](int x, int y) {
    const auto* row = static_cast<const std::uint32_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * (argb->pitch / 4);
    return static_cast<std::uint8_t>(row[x] >> 24);
  };
  // The bounds start inside out, so a picture with no visible pixel leaves x1 below x0 and is not
  // uploaded.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (alphaAt(x, y)) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 >= x0) {
    const int cw = x1 - x0 + 1, ch = y1 - y0 + 1;
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(cw * ch));
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) alpha[static_cast<std::size_t>(y * cw + x)] = alphaAt(x0 + x, y0 + y);
    int ax = 0, ay = 0;
    g.page = allocate(cw, ch, ax, ay);
    glBindTexture(GL_TEXTURE_2D, pages_[static_cast<std::size_t>(g.page)].texture.get());
    // The rows are packed at cw bytes each, while GL by default expects every row to start on a
    // multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, cw, ch, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
    g.uvMin = glm::vec2(ax, ay) / static_cast<float>(kPageSize);
    g.uvMax = glm::vec2(ax + cw, ay + ch) / static_cast<float>(kPageSize);
    g.size = glm::vec2(cw, ch);
    // The fallback face sits on the primary face's baseline.
    const float baselineShift = face == 0 ? 0.0f : static_cast<float>(TTF_FontAscent(primary) - TTF_FontAscent(chosen));
    // The cropped margin is added back. With x0 = 2, y0 = 5 and ascents of 15 (primary) and 18
    // (fallback), the shift is -3 and the offset (2, 2).
    g.offset = glm::vec2(static_cast<float>(x0), static_cast<float>(y0) + baselineShift);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return g;
}

// Fills the last page in shelves, left to right and then downwards; earlier pages are not tried
// again. A 10 x 12 glyph reserves 11 x 13, and the shelf becomes as high as its tallest glyph.
int GlyphAtlas::allocate(int w, int h, int& x, int& y) {
  w = std::min(w + kPadding, kPageSize);
  h = std::min(h + kPadding, kPageSize);
  if (!pages_.empty()) {
    Page& p = pages_.back();
    if (p.shelfX + w > kPageSize) {
      // At shelfX = 1000 a 30 wide request would end at 1030, past 1024, so a new shelf starts
      // below the tallest glyph of this one.
      p.shelfY += p.shelfHeight;
      p.shelfX = 0;
      p.shelfHeight = 0;
    }
    if (p.shelfY + h <= kPageSize) {
      x = p.shelfX;
      y = p.shelfY;
      p.shelfX += w;
      p.shelfHeight = std::max(p.shelfHeight, h);
      return static_cast<int>(pages_.size()) - 1;
    }
  }
  Page page;
  page.texture = makeTexture();
  glBindTexture(GL_TEXTURE_2D, page.texture.get());
  // Cleared to zero so that the padding between glyphs reads as transparent.
  std::vector<std::uint8_t> zeros(static_cast<std::size_t>(kPageSize * kPageSize), 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPageSize, kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // One channel read as white with that channel for alpha.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  page.shelfX = w;
  page.shelfHeight = h;
  x = 0;
  y = 0;
  pages_.push_back(std::move(page));
  return static_cast<int>(pages_.size()) - 1;
}

}  // namespace engine::gl
