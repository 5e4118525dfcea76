#include "engine/anim/AnimationClip.h"

namespace engine {

ObjectFieldReader::ObjectFieldReader(const nlohmann::json& value, const BindContext& ctx, const char* what)
    : value_(value), ctx_(ctx), what_(what) {
  if (!value.is_object()) ctx.fail(std::string("expected ") + what + " as a JSON object, found " + describeJson(value));
}

void ObjectFieldReader::finish() const {
  for (auto it = value_.begin(); it != value_.end(); ++it) {
    bool known = false;
    for (const auto& key : seen_) known = known || key == it.key();
    if (!known) {
      std::string keys;
      for (const auto& key : seen_) keys += (keys.empty() ? "" : ", ") + key;
      ctx_.fail(std::string(what_) + " has no \"" + it.key() + "\" (known: " + keys + ")");
    }
  }
}

void FieldCodec<AnimationClip>::read(AnimationClip& out, const nlohmann::json& v, const BindContext& ctx) {
  ObjectFieldReader reader(v, ctx, "an animation clip");
  AnimationClip clip;
  reader.read("name", clip.name, true);
  reader.read("length", clip.length);
  reader.read("wrapMode", clip.wrapMode);
  reader.finish();
  if (clip.name.empty()) ctx.fail("an animation clip needs a name that is not empty");
  if (!(clip.length > 0.0f)) ctx.fail("clip \"" + clip.name + "\" has length " + std::to_string(clip.length) +
                                      " (expected more than 0 seconds)");
  out = std::move(clip);
}

}  // namespace engine
