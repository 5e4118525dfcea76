#pragma once
// How the immediate-mode pass (engine::gui) draws a box: background, text colour, size and placement.
// In level data a style is an object, every key optional:
//   {"background": "pictures/box.png", "backgroundTint": [1, 1, 1, 1], "backgroundColor": [0, 0, 0, 0.5],
//    "border": [2, 2, 2, 2], "padding": [4, 4, 2, 2], "textColor": [1, 1, 1, 1], "fontSize": 14,
//    "alignment": "middleCenter", "wordWrap": false, "bold": false}
// border and padding are [left, right, top, bottom] in pixels.
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/FieldCodec.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

namespace engine {

struct GuiStyle {
  /// Picture stretched over the box (nine-sliced by `border`), × backgroundTint.
  std::shared_ptr<const Texture> background;
  Color backgroundTint = Color::white();
  /// Flat colour drawn under the picture; clear draws nothing.
  Color backgroundColor = Color::clear();
  /// Nine-slice borders of the picture, pixels: left, right, top, bottom.
  glm::vec4 border{0.0f};
  /// Space between the box edge and its text, pixels: left, right, top, bottom.
  glm::vec4 padding{0.0f};
  Color textColor = Color::white();
  /// Pixels.
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  bool bold = false;

  /// A translucent dark box with its text at the top centre.
  static GuiStyle box();
  /// Text only, at the top left, wrapped.
  static GuiStyle label();
  /// A grey box with its text in the middle.
  static GuiStyle button();
};

template <>
struct FieldCodec<GuiStyle> : DefaultCopy<GuiStyle> {
  static std::string describe() { return "interface style"; }
  static void read(GuiStyle& out, const nlohmann::json& v, const BindContext& ctx);
};

}  // namespace engine
