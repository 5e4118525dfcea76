/*
 * Reads a GuiStyle from a JSON object by handing each key to the codec of its field's type; a
 * value that is not an object, or a key that is not known, is reported through fail().
 */
#include "engine/ui/GuiStyle.h"

#include "engine/ui/UiEnums.h"

namespace engine {

void FieldCodec<GuiStyle>::read(GuiStyle& out, const nlohmann::json& v, const BindContext& ctx) {
  if (!v.is_object()) ctx.fail("expected an object of style keys, found " + describeJson(v));
  GuiStyle style;
  for (auto it = v.begin(); it != v.end(); ++it) {
    BindContext key = ctx;
    // Gives messages the full path: fontSize inside a field called style is reported as
    // style.fontSize.
    key.field = ctx.field + "." + it.key();
    const auto& value = it.value();
    if (it.key() == "background") FieldCodec<std::shared_ptr<const Texture>>::read(style.background, value, key);
    else if (it.key() == "backgroundTint") FieldCodec<Color>::read(style.backgroundTint, value, key);
    else if (it.key() == "backgroundColor") FieldCodec<Color>::read(style.backgroundColor, value, key);
    else if (it.key() == "border") FieldCodec<glm::vec4>::read(style.border, value, key);
    else if (it.key() == "padding") FieldCodec<glm::vec4>::read(style.padding, value, key);
    else if (it.key() == "textColor") FieldCodec<Color>::read(style.textColor, value, key);
    else if (it.key() == "fontSize") FieldCodec<int>::read(style.fontSize, value, key);
    else if (it.key() == "alignment") FieldCodec<TextAnchor>::read(style.alignment, value, key);
    else if (it.key() == "wordWrap") FieldCodec<bool>::read(style.wordWrap, value, key);
    else if (it.key() == "bold") FieldCodec<bool>::read(style.bold, value, key);
    else
      key.fail("unknown style key (expected background, backgroundTint, backgroundColor, border, padding, "
               "textColor, fontSize, alignment, wordWrap, bold)");
  }
  // Replaces the whole style, so keys left out of the object take GuiStyle's defaults and not what
  // out held before.
  out = std::move(style);
}

}  // namespace engine
