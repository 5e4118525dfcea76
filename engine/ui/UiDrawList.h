#pragma once
// What the interface looks like this frame: a flat list of drawing commands in painter's order (draw them
// front to back of the vector; later commands cover earlier ones). Built by the UiSystem after the onGUI
// pass: every active canvas in sort order (lowest sortingOrder first; ties in creation order), each in tree
// order (parents before children, siblings in child order), then the immediate-mode boxes of engine::gui.
//
// Coordinates are screen pixels with the origin at the bottom left, the same space as engine::Input.
// Colours are final: the widget colour × its button tint × every CanvasGroup alpha above it.
// An Outline effect on an image arrives as four quads in the effect colour (the picture × that colour),
// offset by ±distance, just before the image's own quad; on a text it sets the text's outline fields.
// Headless runs only build it; the window front end draws it (quads with GL, texts with SDL_ttf).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"

namespace engine {

class GameObject;

/// How an image is cut down by its fill amount.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };
/// Where the fill starts: Left/Right for Horizontal, Bottom/Top for Vertical, and the start direction
/// from the centre for Radial360 (Bottom = six o'clock).
enum class FillOrigin { Left, Right, Bottom, Top };

enum class UiCommandKind { Quad, Text };

struct UiDrawCommand {
  UiCommandKind kind = UiCommandKind::Quad;
  /// Where it is drawn, screen pixels, origin bottom left.
  Rect rect;
  /// Multiplies the texture (quads) or is the glyph colour (texts); alpha included.
  Color color = Color::white();
  /// Nothing outside this rectangle is drawn (screen pixels); none means the whole screen.
  std::optional<Rect> clip;

  // Quads.
  /// Null draws a flat colour.
  std::shared_ptr<const Texture> texture;
  /// Part of the picture shown, in [0, 1] texture coordinates with v = 0 at the picture's bottom row.
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
  /// Nine-slice borders in picture pixels (left, bottom, right, top); all 0 stretches the whole picture.
  glm::vec4 slice{0.0f};
  /// Screen pixels per picture pixel for the slice borders.
  float sliceScale = 1.0f;
  /// With a fill method other than None only `fillAmount` (0..1) of the quad is drawn, cut as the image
  /// fill describes; the texture is cut with it (no squeezing). Radial360 sweeps from `fillOrigin` around
  /// the centre, clockwise when `fillClockwise`.
  FillMethod fillMethod = FillMethod::None;
  FillOrigin fillOrigin = FillOrigin::Left;
  float fillAmount = 1.0f;
  bool fillClockwise = true;

  // Texts.
  /// UTF-8; '\n' breaks a line.
  std::string text;
  /// Glyph size in screen pixels (canvas scaling already applied).
  float fontSize = 14.0f;
  /// Where the block of lines sits inside `rect`; each line is aligned the same way horizontally.
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Break lines at spaces (or between CJK characters) to fit rect.width; false lets them run over.
  bool wrap = true;
  /// Multiplies the font's line height.
  float lineSpacing = 1.0f;
  bool bold = false;
  bool italic = false;
  /// Draw the glyphs first in `outlineColor` shifted by (±outlineDistance.x, ±outlineDistance.y) pixels.
  bool outlined = false;
  Color outlineColor = Color::black();
  glm::vec2 outlineDistance{1.0f, 1.0f};

  /// The object whose widget made this command; none for the immediate-mode pass. For tests and tools.
  Handle<GameObject> source;
};

struct UiDrawList {
  /// The screen the list was built for, pixels.
  glm::vec2 screenSize{0.0f};
  std::vector<UiDrawCommand> commands;
  /// Number of leading commands that come from canvases; the immediate-mode ones follow.
  std::size_t canvasCommandCount = 0;
};

}  // namespace engine
