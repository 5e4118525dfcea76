/*
 * Turns a UTF-8 string into positioned glyph quads in three passes over its code points. The first
 * cuts them into lines, the second measures the lines and finds the widest, and the third walks a
 * pen along each line to place the quads. The widest line must be known before the third pass,
 * because centred and right-aligned lines are shifted within it.
 */
#include "engine/render/gl/TextLayout.h"

#include "engine/render/gl/GlyphAtlas.h"

namespace engine::gl {

namespace {

bool isCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

struct Line {
  std::size_t begin = 0, end = 0;  // code point range
  float width = 0.0f;
};

}  // namespace

std::vector<char32_t> decodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    char32_t c = b;
    if (b >= 0x80) {
      // The lead byte's high bits tell how many continuation bytes follow, and its low bits start
      // the code point: E2 82 AC gives 2, then 0x82, then 0x20AC.
      if ((b >> 5) == 6) extra = 1, c = b & 0x1F;
      else if ((b >> 4) == 14) extra = 2, c = b & 0x0F;
      else if ((b >> 3) == 30) extra = 3, c = b & 0x07;
      else extra = n;  // a stray continuation byte
    }
    // A sequence cut off by the end of the text fails here, and so does a stray byte, whose extra
    // of n can never fit.
    bool ok = i + extra < n;
    for (std::size_t k = 1; ok && k <= extra; ++k) {
      const auto cb = static_cast<unsigned char>(text[i + k]);
      ok = (cb & 0xC0) == 0x80;
      c = (c << 6) | (cb & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so a valid character right after a broken lead byte is still
      // read.
      ++i;
      continue;
    }
    out.push_back(c);
    i += extra + 1;
  }
  return out;
}

TextBlock layoutText(GlyphAtlas& atlas, std::string_view utf8, const TextStyle& style) {
  const std::vector<char32_t> cps = decodeUtf8(utf8);
  const int size = style.pixelSize;
  auto advance = [&](char32_t c) { return atlas.glyph(c, size, style.bold, style.italic).advance; };

  std::vector<Line> lines;
  std::size_t start = 0;
  float width = 0.0f;
  std::size_t breakAt = 0;  // the line may end just before this index (0: nowhere yet)
  // The extra step at i == size closes the last line, so empty text still gives one empty line.
  for (std::size_t i = 0; i <= cps.size(); ++i) {
    if (i == cps.size() || cps[i] == U'\n') {
      lines.push_back({start, i, 0.0f});
      start = i + 1;
      width = 0.0f;
      breakAt = 0;
      continue;
    }
    const char32_t c = cps[i];
    if (c == U' ' || (i > start && (isCjk(c) || isCjk(cps[i - 1])))) breakAt = i;
    const float a = advance(c);
    // A line wraps only at a remembered break past its start, so a word wider than the limit runs
    // over it. With advances of 10 and a limit of 35, "aa bb" reaches 40 at the first b and splits
    // at the space into [0, 2) and [3, 5).
    if (style.wrapWidth > 0.0f && c != U' ' && i > start && width + a > style.wrapWidth && breakAt > start) {
      lines.push_back({start, breakAt, 0.0f});
      start = breakAt;
      while (start < i && cps[start] == U' ') ++start;
      width = 0.0f;
      // Characters between the break and i now belong to the new line, so their width is summed
      // again.
      for (std::size_t k = start; k < i; ++k) width += advance(cps[k]);
      breakAt = 0;
    }
    width += a;
  }

  TextBlock block;
  const float lineHeight = atlas.lineHeight(size, style.bold, style.italic) * style.lineSpacing;
  for (auto& l : lines) {
    // Trailing spaces do not count towards alignment.
    float w = 0.0f;
    std::size_t last = l.end;
    while (last > l.begin && cps[last - 1] == U' ') --last;
    for (std::size_t i = l.begin; i < last; ++i) w += advance(cps[i]);
    l.width = w;
    block.size.x = std::max(block.size.x, w);
  }
  block.size.y = lineHeight * static_cast<float>(lines.size());
  float top = 0.0f;
  for (const auto& l : lines) {
    float pen = style.alignment == TextAlignment::Left     ? 0.0f
                : style.alignment == TextAlignment::Center ? (block.size.x - l.width) * 0.5f
                                                           : block.size.x - l.width;
    for (std::size_t i = l.begin; i < l.end; ++i) {
      if (cps[i] == U'\r') continue;
      const Glyph& g = atlas.glyph(cps[i], size, style.bold, style.italic);
      // A glyph without a page adds no quad but still moves the pen.
      if (g.page >= 0) {
        GlyphQuad q;
        q.min = glm::vec2(pen, top) + g.offset;
        q.max = q.min + g.size;
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        q.page = g.page;
        block.quads.push_back(q);
      }
      pen += g.advance;
    }
    top += lineHeight;
  }
  return block;
}

// The block hangs down from its top left while y points up here, so middle and lower anchors raise
// that corner: LowerRight of a 40 × 20 block gives (-40, 20).
glm::vec2 anchorOffset(TextAnchor anchor, glm::vec2 s) {
  switch (anchor) {
    case TextAnchor::UpperLeft: return {0, 0};
    case TextAnchor::UpperCenter: return {-s.x / 2, 0};
    case TextAnchor::UpperRight: return {-s.x, 0};
    case TextAnchor::MiddleLeft: return {0, s.y / 2};
    case TextAnchor::MiddleCenter: return {-s.x / 2, s.y / 2};
    case TextAnchor::MiddleRight: return {-s.x, s.y / 2};
    case TextAnchor::LowerLeft: return {0, s.y};
    case TextAnchor::LowerCenter: return {-s.x / 2, s.y};
    case TextAnchor::LowerRight: return {-s.x, s.y};
  }
  return {0, 0};
}

TextAlignment alignmentOf(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft: return TextAlignment::Left;
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: return TextAlignment::Center;
    default: return TextAlignment::Right;
  }
}

}  // namespace engine::gl
