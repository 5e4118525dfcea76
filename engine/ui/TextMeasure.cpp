#include "engine/ui/TextMeasure.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

TextMeasurer& installed() {
  static TextMeasurer measurer;
  return measurer;
}

// Decodes one UTF-8 sequence at `i` and advances past it; a broken byte counts as one narrow glyph.
std::uint32_t nextCodepoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t b0 = byte(i);
  int length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 1;
  if (i + static_cast<std::size_t>(length) > s.size()) length = 1;
  std::uint32_t cp = length == 1 ? b0 : b0 & (0x7F >> length);
  for (int k = 1; k < length; ++k) cp = (cp << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
  i += static_cast<std::size_t>(length);
  return cp;
}

bool wide(std::uint32_t cp) { return cp >= 0x2E80; }

float advance(std::uint32_t cp) {
  if (cp == ' ') return 0.28f;
  return wide(cp) ? 1.0f : 0.55f;
}

}  // namespace

void setTextMeasurer(TextMeasurer measurer) { installed() = std::move(measurer); }

glm::vec2 measureText(const TextMeasureRequest& request) {
  if (installed()) return installed()(request);
  return estimateTextSize(request);
}

glm::vec2 estimateTextSize(const TextMeasureRequest& request) {
  const float em = request.fontSize;
  const float wrap = request.wrapWidth;
  float widest = 0.0f;
  int lines = 0;
  std::size_t i = 0;
  const std::string_view s = request.text;
  while (true) {
    // One line of the source, up to "\n".
    const std::size_t end = std::min(s.find('\n', i), s.size());
    ++lines;
    float width = 0.0f;
    float sinceBreak = 0.0f;  // width after the last place the line may break
    std::size_t k = i;
    while (k < end) {
      const std::uint32_t cp = nextCodepoint(s, k);
      const float w = advance(cp) * em;
      if (wrap > 0.0f && width + w > wrap && width > 0.0f) {
        ++lines;
        if (cp == ' ') {
          widest = std::max(widest, width);
          width = sinceBreak = 0.0f;
          continue;
        }
        if (sinceBreak < width) {
          // The word under way moves to the new line.
          widest = std::max(widest, width - sinceBreak);
          width = sinceBreak;
        } else {
          // No place to break on this line: the word is cut here.
          widest = std::max(widest, width);
          width = sinceBreak = 0.0f;
        }
      }
      width += w;
      sinceBreak = (cp == ' ' || wide(cp)) ? 0.0f : sinceBreak + w;
    }
    widest = std::max(widest, width);
    if (end >= s.size()) break;
    i = end + 1;
  }
  return {widest, static_cast<float>(lines) * 1.15f * em * request.lineSpacing};
}

}  // namespace engine
