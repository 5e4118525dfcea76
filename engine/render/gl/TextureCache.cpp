/*
 * Maps asset paths to GL textures, decoding a picture when get() first asks for it. The picture
 * goes from an SDL surface to tightly packed, vertically flipped RGBA bytes, then through upload()
 * with a full mipmap chain, and configure() sets its quality last. applyQuality() stores the
 * settings and reapplies them to the loaded pictures, while later loads pick them up through
 * configure(). The constructor already creates textures, so a GL context must be current before it
 * runs.
 */
#include "engine/render/gl/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine::gl {

namespace {

// The next smaller level of a picture: each pixel the mean of a 2 × 2 block (edges repeated where a side
// is odd). Done here rather than by the driver, which on software drawing costs more than the rest of a
// picture's first use.
std::vector<std::uint8_t> halve(const std::uint8_t* src, int w, int h, int& outW, int& outH) {
  // A side of 1 stays 1, and the clamped indices below then read the same row or column twice, so
  // 8 × 1 becomes 4 × 1.
  outW = std::max(1, w / 2);
  outH = std::max(1, h / 2);
  std::vector<std::uint8_t> dst(static_cast<std::size_t>(outW) * static_cast<std::size_t>(outH) * 4);
  for (int y = 0; y < outH; ++y) {
    const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
    for (int x = 0; x < outW; ++x) {
      const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      const std::uint8_t* a = src + (static_cast<std::size_t>(y0) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x0)) * 4;
      const std::uint8_t* b = src + (static_cast<std::size_t>(y0) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x1)) * 4;
      const std::uint8_t* c = src + (static_cast<std::size_t>(y1) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x0)) * 4;
      const std::uint8_t* d = src + (static_cast<std::size_t>(y1) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x1)) * 4;
      std::uint8_t* o = &dst[(static_cast<std::size_t>(y) * static_cast<std::size_t>(outW) + static_cast<std::size_t>(x)) * 4];
      // Adding 2 before dividing rounds to the nearest value: a sum of 7 gives 2, not 1.
      for (int k = 0; k < 4; ++k) o[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
  return dst;
}

TextureName upload(int width, int height, const std::uint8_t* rgba, bool mipmaps) {
  TextureName t = makeTexture();
  glBindTexture(GL_TEXTURE_2D, t.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps) {
    std::vector<std::uint8_t> previous;
    const std::uint8_t* from = rgba;
    int w = width, h = height;
    // Runs down to 1 × 1, since a mipmapping filter needs the whole chain to be present.
    for (GLint i = 1; w > 1 || h > 1; ++i) {
      int nw = 0, nh = 0;
      std::vector<std::uint8_t> level = halve(from, w, h, nw, nh);
      glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
      // Keeps this level's pixels alive as the source of the next one; the level before is no
      // longer read by then.
      previous = std::move(level);
      from = previous.data();
      w = nw;
      h = nh;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    // GL's default minifying filter expects mipmaps, and a texture without them would be
    // incomplete under it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  return t;
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

TextureCache::TextureCache(Assets& assets) : assets_(assets) {
  const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
  white_ = upload(1, 1, whitePixel, false);
  constexpr int kSoft = 64;
  std::vector<std::uint8_t> soft(kSoft * kSoft * 4, 255);
  for (int y = 0; y < kSoft; ++y)
    for (int x = 0; x < kSoft; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kSoft * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / kSoft * 2.0f - 1.0f;
      const float d = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
      // A smooth fall-off s²(3 − 2s) with s = 1 − d: 1 at the centre, 0.5 halfway out and 0 from
      // the edge on, corners included.
      const float a = (1.0f - d) * (1.0f - d) * (3.0f - 2.0f * (1.0f - d));
      soft[static_cast<std::size_t>((y * kSoft + x) * 4 + 3)] = static_cast<std::uint8_t>(std::lround(255.0f * a));
    }
  soft_ = upload(kSoft, kSoft, soft.data(), false);
  translucent_.insert(soft_.get());
  // upload() left soft_ bound, so these calls change it. Clamping keeps filtering at the border
  // from blending in the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Without the extension maxAnisotropy_ stays 1, and configure() then leaves that parameter
  // alone.
  if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
}

GLuint TextureCache::get(const Texture* texture) {
  if (!texture || texture->path.empty()) return white_.get();
  if (auto it = byPath_.find(texture->path); it != byPath_.end())
    return it->second.name ? it->second.name.get() : white_.get();
  // Inserted before loading, so each early return below leaves an entry with no texture, and later
  // calls get white without another try or warning.
  Entry& entry = byPath_[texture->path];
  std::string full;
  try {
    full = assets_.resolve(texture->path).string();
  } catch (const std::exception& e) {
    log::warning(std::string("Picture not drawn: ") + e.what());
    return white_.get();
  }
  Surface loaded(IMG_Load(full.c_str()));
  if (!loaded) {
    log::warning("Picture \"" + texture->path + "\" not drawn: " + IMG_GetError());
    return white_.get();
  }
  // On a little-endian machine this format lies in memory as R, G, B, A, the order upload()
  // declares to GL.
  Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ABGR8888, 0));
  if (!rgba) {
    log::warning("Picture \"" + texture->path + "\" not drawn: " + SDL_GetError());
    return white_.get();
  }
  const int w = rgba->w, h = rgba->h;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  SDL_LockSurface(rgba.get());
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    // Copied row by row because a surface's pitch can exceed w × 4 bytes. The top row lands last.
    std::memcpy(&pixels[static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) * 4], row,
                static_cast<std::size_t>(w) * 4);
  }
  SDL_UnlockSurface(rgba.get());
  entry.name = upload(w, h, pixels.data(), true);
  // One alpha byte below 255 marks the whole picture translucent, so the search stops there.
  for (std::size_t i = 3; i < pixels.size(); i += 4)
    if (pixels[i] != 255) {
      translucent_.insert(entry.name.get());
      break;
    }
  // Matches the chain upload() built: 100 × 30 gives 1 + 6 = 7 levels, the last being 1 × 1.
  entry.levels = 1 + static_cast<int>(std::floor(std::log2(static_cast<double>(std::max(w, h)))));
  configure(entry);
  return entry.name.get();
}

void TextureCache::configure(const Entry& entry) const {
  glBindTexture(GL_TEXTURE_2D, entry.name.get());
  // Clamped so a small picture keeps at least its last level: a limit of 3 draws a 256-pixel
  // picture from its 32-pixel level, but a 2-pixel one from its 1-pixel level.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::clamp(textureLimit_, 0, entry.levels - 1));
  if (maxAnisotropy_ > 1.0f) {
    // Enable leaves it to each picture, and pictures ask for none; only ForceEnable turns it on.
    const float wanted = filtering_ == AnisotropicFiltering::ForceEnable ? 16.0f : 1.0f;
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(wanted, maxAnisotropy_));
  }
}

void TextureCache::applyQuality(int textureLimit, AnisotropicFiltering filtering) {
  if (textureLimit == textureLimit_ && filtering == filtering_) return;
  textureLimit_ = std::max(textureLimit, 0);
  filtering_ = filtering;
  // Pictures that failed to load have no texture to set. white_ and soft_ are not in the map, so
  // they keep their own parameters.
  for (auto& [path, entry] : byPath_)
    if (entry.name) configure(entry);
}

}  // namespace engine::gl
