#pragma once
// How much room a block of text needs: the width of its widest line and the height of all its lines, in
// the units of its font size. The window front end installs a measurer that uses its real fonts; without
// one (headless) an estimate from character classes is used, close enough for layout and tests.
#include <functional>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

struct TextMeasureRequest {
  std::string_view text;
  float fontSize = 14.0f;
  bool bold = false;
  float lineSpacing = 1.0f;
  /// Break lines to fit this width; 0 or less never breaks except at "\n".
  float wrapWidth = 0.0f;
};

using TextMeasurer = std::function<glm::vec2(const TextMeasureRequest&)>;

/// Replaces the measurer (null restores the estimate).
void setTextMeasurer(TextMeasurer measurer);
glm::vec2 measureText(const TextMeasureRequest& request);
/// The estimate: Latin glyphs about 0.55 em wide, spaces 0.28 em, CJK and other wide glyphs 1 em; lines
/// 1.15 em × lineSpacing apart; wrapping at spaces, or between wide glyphs.
glm::vec2 estimateTextSize(const TextMeasureRequest& request);

}  // namespace engine
