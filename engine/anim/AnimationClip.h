#pragma once
// A clip as level data names it: its name, its length in seconds, what happens at its end and, if it
// moves the object's children, its curves (TransformCurve.h). Headless runs keep only the clock of a
// clip; a window samples the pose from it.
//
//   "clips": [{"name": "Running", "length": 0.8, "curves": [...]},
//             {"name": "death", "length": 1.2, "wrapMode": "once"},
//             {"file": "figures/clips/soldier_attacking.json"}]
//
// A clip file, as the art tools write it: {"clip": {"name": "Attacking", "length": 1, "curves": [...]}}.
// An entry that names a file may still set its own name, length or wrap mode over the file's.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"

namespace engine {

enum class WrapMode { Once, Loop, ClampForever };

constexpr auto enumEntries(WrapMode) {
  return std::array{std::pair{"once", WrapMode::Once}, std::pair{"loop", WrapMode::Loop},
                    std::pair{"clampForever", WrapMode::ClampForever}};
}

struct ClipCurves;

struct AnimationClip {
  AnimationClip() = default;
  AnimationClip(std::string name_, float length_ = 1.0f, WrapMode wrapMode_ = WrapMode::Loop)
      : name(std::move(name_)), length(length_), wrapMode(wrapMode_) {}
  std::string name;
  /// Seconds of game time one pass of the clip lasts at speed 1.
  float length = 1.0f;
  WrapMode wrapMode = WrapMode::Loop;
  /// What the clip does to the children; none for a clip that is only a clock. Shared, never changed.
  std::shared_ptr<const ClipCurves> curves;
  bool hasCurves() const;
};

/// Reads the members of a level-data object one key at a time; an unknown key or a missing required
/// key fails the bind with the key named.
class ObjectFieldReader {
 public:
  ObjectFieldReader(const nlohmann::json& value, const BindContext& ctx, const char* what);
  template <class F>
  void read(const char* key, F& out, bool required = false) {
    seen_.push_back(key);
    const auto it = value_.find(key);
    if (it == value_.end()) {
      if (required) ctx_.fail(std::string(what_) + " needs \"" + key + "\"");
      return;
    }
    BindContext inner = ctx_;
    inner.field = ctx_.field + "." + key;
    FieldCodec<F>::read(out, *it, inner);
  }
  /// The raw value of `key` (nullptr when absent), for members read by hand; counts as read.
  const nlohmann::json* take(const char* key) {
    seen_.push_back(key);
    const auto it = value_.find(key);
    return it == value_.end() ? nullptr : &*it;
  }
  /// Fails on any key that no read() asked for.
  void finish() const;

 private:
  const nlohmann::json& value_;
  const BindContext& ctx_;
  const char* what_;
  std::vector<std::string> seen_;
};

/// A clip playing at some weight, as the pose sampler reads it.
struct ClipSample {
  const AnimationClip* clip = nullptr;
  /// Seconds into one pass of the clip.
  float time = 0.0f;
  float weight = 1.0f;
};

/// Makes clip files loadable by path; done once with the animation types.
void registerClipFiles();

template <>
struct FieldCodec<AnimationClip> : DefaultCopy<AnimationClip> {
  static std::string describe() { return "animation clip"; }
  static void read(AnimationClip& out, const nlohmann::json& v, const BindContext& ctx);
};

}  // namespace engine
