/*
 * Paints shapes given as signed distances onto floating-point pixels with straight alpha, then
 * encodes the picture as a PNG. fill, wash and draw differ in how they choose pixels and colours,
 * but all three composite through blend; maskAlpha and downsample work on the pixels directly.
 * Values stay unrounded until savePng turns them into bytes, filters and compresses the rows, and
 * wraps the result in chunks.
 */
#include "Canvas.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <zlib.h>

namespace art {

// The first character is skipped unread, so the text needs one before its six digits. "#ff3a24"
// gives r = 255/255, g = 58/255 and b = 36/255.
Rgba hex(const char* text, float alpha) {
  const unsigned long v = std::strtoul(text + 1, nullptr, 16);
  return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, alpha};
}

Rgba mix(Rgba a, Rgba b, float t) {
  return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}

// A k of 0.5 takes a channel from 0.2 to 0.6, and -0.5 takes it to 0.1. Results are not clamped
// here; byte() cuts them to 0..1 on saving.
Rgba tone(Rgba c, float k) {
  if (k >= 0) return {mix(c.r, 1, k), mix(c.g, 1, k), mix(c.b, 1, k), c.a};
  return {c.r * (1 + k), c.g * (1 + k), c.b * (1 + k), c.a};
}

Canvas::Canvas(int width, int height, Rgba fill) : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height, fill) {}

void Canvas::blend(Rgba& d, Rgba s, float coverage) {
  const float a = clamp01(s.a * coverage);
  if (a <= 0) return;
  // Source-over for straight alpha: colours are weighted by alpha, then divided by the new alpha.
  // White at half coverage on an empty pixel stays white with alpha 0.5; on opaque black it
  // becomes grey 0.5 with alpha 1.
  const float outA = a + d.a * (1 - a);
  if (outA <= 0) return;
  d.r = (s.r * a + d.r * d.a * (1 - a)) / outA;
  d.g = (s.g * a + d.g * d.a * (1 - a)) / outA;
  d.b = (s.b * a + d.b * d.a * (1 - a)) / outA;
  d.a = outA;
}

// The box is clipped to the canvas, and its x1 and y1 are exclusive.
void Canvas::fill(const Sdf& shape, const Paint& paint, float soft, const Box* box) {
  const int x0 = box ? std::max(0, box->x0) : 0, y0 = box ? std::max(0, box->y0) : 0;
  const int x1 = box ? std::min(w_, box->x1) : w_, y1 = box ? std::min(h_, box->y1) : h_;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const V2 p(x + 0.5f, y + 0.5f);
      const float d = shape(p);
      // The edge is centred on distance 0: coverage is 1 at -soft/2, 0.5 at 0 and 0 at +soft/2, so
      // soft must be above zero.
      const float coverage = clamp01(0.5f - d / soft);
      if (coverage > 0) blend(at(x, y), paint(p), coverage);
    }
}

void Canvas::wash(const Paint& paint) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) blend(at(x, y), paint(V2(x + 0.5f, y + 0.5f)), 1.0f);
}

void Canvas::draw(const Canvas& other, int ox, int oy, float opacity) {
  for (int y = 0; y < other.h_; ++y)
    for (int x = 0; x < other.w_; ++x) {
      const int tx = ox + x, ty = oy + y;
      // Parts of the other canvas that hang over an edge are dropped, so negative offsets work.
      if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
      blend(at(tx, ty), other.at(x, y), opacity);
    }
}

void Canvas::maskAlpha(const std::function<float(V2)>& mask) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) at(x, y).a *= clamp01(mask(V2(x + 0.5f, y + 0.5f)));
}

// Sizes divide as whole numbers, so leftover columns and rows at the right and bottom are dropped.
Canvas Canvas::downsample(int f) const {
  Canvas out(w_ / f, h_ / f);
  for (int y = 0; y < out.h_; ++y)
    for (int x = 0; x < out.w_; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int j = 0; j < f; ++j)
        for (int i = 0; i < f; ++i) {
          const Rgba& p = at(x * f + i, y * f + j);
          r += p.r * p.a;
          g += p.g * p.a;
          b += p.b * p.a;
          a += p.a;
        }
      Rgba& o = out.at(x, y);
      // Colour is averaged by alpha, so clear pixels do not darken edges. With f = 2, one opaque
      // red pixel and three clear ones give pure red at alpha 0.25.
      o = a > 0 ? Rgba(r / a, g / a, b / a, a / (f * f)) : Rgba(0, 0, 0, 0);
    }
  return out;
}

namespace {

// PNG stores its integers with the highest byte first.
void putU32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>((v >> s) & 255));
}

// The length counts the data alone, while the checksum also covers the four type letters, hence
// the joined body.
void chunk(std::vector<unsigned char>& png, const char* kind, const std::vector<unsigned char>& data) {
  putU32(png, static_cast<std::uint32_t>(data.size()));
  std::vector<unsigned char> body(kind, kind + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  putU32(png, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

unsigned char byte(float v) { return static_cast<unsigned char>(std::lround(clamp01(v) * 255.0f)); }

}  // namespace

void Canvas::savePng(const std::string& path, bool alpha) const {
  const int channels = alpha ? 4 : 3;
  std::vector<unsigned char> raw;
  raw.reserve(static_cast<std::size_t>(h_) * (w_ * channels + 1));
  // The row above the first one counts as zeros in PNG filtering.
  std::vector<unsigned char> row(static_cast<std::size_t>(w_) * channels), prev(row.size(), 0);
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      const Rgba& p = at(x, y);
      // Fully transparent pixels carry no colour, which keeps the files small.
      const bool clear = alpha && byte(p.a) == 0;
      unsigned char* o = &row[static_cast<std::size_t>(x) * channels];
      o[0] = clear ? 0 : byte(p.r);
      o[1] = clear ? 0 : byte(p.g);
      o[2] = clear ? 0 : byte(p.b);
      if (alpha) o[3] = byte(p.a);
    }
    // Paeth filter on every row: the best of the standard filters for smooth pictures.
    raw.push_back(4);
    for (std::size_t i = 0; i < row.size(); ++i) {
      const int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
      const int b = prev[i];
      const int c = i >= static_cast<std::size_t>(channels) ? prev[i - channels] : 0;
      const int p = a + b - c;
      const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      // The tie order left, above, upper left must match the decoder's. With a = 100, b = 110, c =
      // 100, p is 110 and b is chosen.
      const int pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
      // The difference wraps modulo 256, and the decoder's addition wraps back: 5 - 10 is stored
      // as 251.
      raw.push_back(static_cast<unsigned char>(row[i] - pred));
    }
    prev = row;
  }
  // size goes into compress2 as the buffer's capacity and comes back as the packed length, which
  // the resize below relies on.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(size);
  if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    throw std::runtime_error("compressing " + path + " failed");
  packed.resize(size);

  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<unsigned char> header;
  putU32(header, static_cast<std::uint32_t>(w_));
  putU32(header, static_cast<std::uint32_t>(h_));
  // Eight bits per channel, colour type 6 (RGBA) or 2 (RGB), then the standard compression, the
  // standard filter set and no interlacing.
  header.insert(header.end(), {8, static_cast<unsigned char>(alpha ? 6 : 2), 0, 0, 0});
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", {});
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
}

}  // namespace art
