#pragma once
// A block of text laid out in the element's rectangle. The window front end shapes and draws it; sizes are
// canvas units, turned into pixels with the canvas scale.
#include <string>

#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text final : public Graphic {
 public:
  Text() { color = Color(0.196f, 0.196f, 0.196f, 1.0f); }

  /// UTF-8; "\n" breaks a line.
  std::string text;
  /// Glyph size in canvas units.
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Break lines to fit the width; false lets them run over the edge.
  bool wrap = true;
  float lineSpacing = 1.0f;
};

}  // namespace engine
