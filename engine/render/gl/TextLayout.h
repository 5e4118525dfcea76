#pragma once
// Lays out UTF-8 text into glyph quads: lines broken at '\n' and, when a width is given, at spaces or
// between CJK characters; each line aligned left, centre or right within the block.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/TextMesh.h"

namespace engine::gl {

class GlyphAtlas;

struct TextStyle {
  int pixelSize = 14;
  bool bold = false;
  bool italic = false;
  float lineSpacing = 1.0f;
  /// Pixels; 0 or less keeps every paragraph on one line.
  float wrapWidth = 0.0f;
  TextAlignment alignment = TextAlignment::Left;
};

struct GlyphQuad {
  /// Pixels from the block's top left, y down.
  glm::vec2 min{0.0f}, max{0.0f};
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};
  int page = 0;
};

struct TextBlock {
  std::vector<GlyphQuad> quads;
  /// Width of the widest line and height of all lines, pixels.
  glm::vec2 size{0.0f};
};

/// Code points of UTF-8 text; malformed bytes read as U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view text);

TextBlock layoutText(GlyphAtlas& atlas, std::string_view utf8, const TextStyle& style);

/// Where a block's top-left corner goes for an anchor, given the point (y up) it is anchored to.
glm::vec2 anchorOffset(TextAnchor anchor, glm::vec2 blockSize);
TextAlignment alignmentOf(TextAnchor anchor);

}  // namespace engine::gl
