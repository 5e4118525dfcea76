/*
 * Holds the parts of field reading that need no template: error messages, object references,
 * colours and asset loading. Every problem found here goes through BindContext::fail, which
 * throws, so the code after such a call can rely on the checked value.
 */
#include "engine/core/FieldCodec.h"

#include <cstdlib>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"

namespace engine {

void BindContext::fail(const std::string& problem) const {
  // Adds only the parts that are set, from the outside in, such as: a.json: object "Room/Door":
  // component Lock: field "keys[2]": problem.
  std::string where = file.empty() ? "level data" : file;
  if (!objectPath.empty()) where += ": object \"" + objectPath + "\"";
  if (!component.empty()) where += ": component " + component;
  if (!field.empty()) where += ": field \"" + field + "\"";
  throw LevelDataError(where + ": " + problem);
}

std::string describeJson(const nlohmann::json& value) { return describeJsonValue(value, 60); }

GameObject* resolveObjectOrFail(const nlohmann::json& value, const BindContext& ctx) {
  if (!value.is_string()) ctx.fail("expected the path of an object in this file, found " + describeJson(value));
  const std::string path = value.get<std::string>();
  // A context without a resolver is treated like a path that was not found.
  GameObject* object = ctx.resolveObject ? ctx.resolveObject(path) : nullptr;
  if (!object) ctx.fail("reference \"" + path + "\" leads nowhere");
  return object;
}

void FieldCodec<Color>::read(Color& out, const nlohmann::json& v, const BindContext& ctx) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      char* end = nullptr;
      const unsigned long bits = std::strtoul(s.c_str() + 1, &end, 16);
      // The number must run to the end of the text, so "#12345g" is refused.
      if (end && *end == '\0') {
        const bool alpha = s.size() == 9;
        // "#ff800040" is shifted to 0xff8000, giving red 1, green 128/255 and blue 0; the low byte
        // 0x40 gives alpha 64/255.
        const unsigned long rgb = alpha ? bits >> 8 : bits;
        out = Color(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
                    alpha ? (bits & 0xff) / 255.0f : 1.0f);
        return;
      }
    }
    ctx.fail("expected a colour as \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)], found " + describeJson(v));
  }
  // Alpha starts at 1, so an array of three numbers yields an opaque colour.
  float c[4] = {1, 1, 1, 1};
  readFloats<4>(c, v, ctx, 3);
  out = Color(c[0], c[1], c[2], c[3]);
}

std::shared_ptr<const void> loadAssetForField(const BindContext& ctx, const std::type_info& type,
                                              const std::string& path) {
  if (!ctx.assets) ctx.fail("no assets folder to load \"" + path + "\" from");
  try {
    return ctx.assets->load(type, path);
  } catch (const LevelDataError& e) {
    ctx.fail(std::string("in \"") + path + "\": " + e.what());
  } catch (const AssetError& e) {
    ctx.fail(e.what());
  }
}

Color lerp(const Color& a, const Color& b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

}  // namespace engine
