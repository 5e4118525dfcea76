/*
 * Reads animation clips from level data, written in place or named by file, and checks them before
 * they can be played. A clip file goes through loadClipFile, an entry through the FieldCodec read,
 * and both end in readClipMembers, so one set of checks covers both. An entry that names a file
 * starts from a copy of the loaded clip and lays its own members over it.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/anim/TransformCurve.h"
#include "engine/core/Assets.h"
#include "engine/core/JsonText.h"

namespace engine {

ObjectFieldReader::ObjectFieldReader(const nlohmann::json& value, const BindContext& ctx, const char* what)
    : value_(value), ctx_(ctx), what_(what) {
  if (!value.is_object()) ctx.fail(std::string("expected ") + what + " as a JSON object, found " + describeJson(value));
}

void ObjectFieldReader::finish() const {
  // seen_ also holds keys that were asked for but absent, so the message can list what the reader
  // accepts. Call this after the last read() or take(), or valid keys are rejected.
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

bool AnimationClip::hasCurves() const { return curves && !curves->curves.empty(); }

namespace {

// The members a clip entry and a clip file share; `clip` holds the file's values when there is one.
void readClipMembers(AnimationClip& clip, ObjectFieldReader& reader, const BindContext& ctx) {
  reader.read("name", clip.name);
  reader.read("length", clip.length);
  reader.read("wrapMode", clip.wrapMode);
  std::vector<TransformCurve> curves;
  reader.read("curves", curves);
  // An absent or empty list keeps the curves already in `clip`, so an entry cannot strip a file's
  // curves with [].
  if (!curves.empty()) {
    auto shared = std::make_shared<ClipCurves>();
    shared->curves = std::move(curves);
    clip.curves = std::move(shared);
  }
  reader.finish();
  if (clip.name.empty()) ctx.fail("an animation clip needs a name that is not empty");
  if (!(clip.length > 0.0f)) ctx.fail("clip \"" + clip.name + "\" has length " + std::to_string(clip.length) +
                                      " (expected more than 0 seconds)");
  // Runs on the merged values: an entry that sets length 0.5 over a file whose last key is at 0.8
  // fails here. The 1e-4 slack absorbs float rounding.
  if (clip.curves)
    for (const auto& c : clip.curves->curves)
      if (c.lastTime() > clip.length + 1e-4f)
        ctx.fail("clip \"" + clip.name + "\": the curve of \"" + c.path + "\" has a key at " +
                 std::to_string(c.lastTime()) + " s, past the clip's length of " + std::to_string(clip.length) + " s");
}

std::shared_ptr<const AnimationClip> loadClipFile(Assets& assets, const std::string& path) {
  const std::string text = assets.readText(path);
  nlohmann::json doc;
  try {
    doc = parseJsonText(text, path);
  } catch (const std::runtime_error& e) {
    throw LevelDataError(e.what());
  }
  BindContext ctx;
  ctx.file = path;
  ctx.assets = &assets;
  ctx.field = "clip";
  if (!doc.is_object() || !doc.contains("clip") || doc.size() != 1)
    ctx.fail("a clip file holds one JSON object {\"clip\": {...}}");
  auto clip = std::make_shared<AnimationClip>();
  ObjectFieldReader reader(doc["clip"], ctx, "an animation clip");
  // "file" is not taken on this path, so finish() rejects it and a clip file cannot point at
  // another.
  readClipMembers(*clip, reader, ctx);
  return clip;
}

}  // namespace

void FieldCodec<AnimationClip>::read(AnimationClip& out, const nlohmann::json& v, const BindContext& ctx) {
  ObjectFieldReader reader(v, ctx, "an animation clip");
  AnimationClip clip;
  if (const nlohmann::json* file = reader.take("file")) {
    std::shared_ptr<const AnimationClip> fromFile;
    BindContext inner = ctx;
    inner.field = ctx.field + ".file";
    FieldCodec<std::shared_ptr<const AnimationClip>>::read(fromFile, *file, inner);
    // The copy shares the file's curves by pointer; name, length and wrap mode become this entry's
    // own.
    if (fromFile) clip = *fromFile;
  }
  readClipMembers(clip, reader, ctx);
  out = std::move(clip);
}

void registerClipFiles() { Assets::registerLoader<AnimationClip>(loadClipFile); }

}  // namespace engine
