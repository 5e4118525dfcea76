#pragma once
// A clip as level data names it: its name, its length in seconds and what happens at its end. Headless
// runs keep only the clock of a clip; the window front end samples the pose from it.
//
//   "clips": [{"name": "Running", "length": 0.8}, {"name": "death", "length": 1.2, "wrapMode": "once"}]
#include <array>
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

struct AnimationClip {
  std::string name;
  /// Seconds of game time one pass of the clip lasts at speed 1.
  float length = 1.0f;
  WrapMode wrapMode = WrapMode::Loop;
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
  /// Fails on any key that no read() asked for.
  void finish() const;

 private:
  const nlohmann::json& value_;
  const BindContext& ctx_;
  const char* what_;
  std::vector<std::string> seen_;
};

template <>
struct FieldCodec<AnimationClip> : DefaultCopy<AnimationClip> {
  static std::string describe() { return "animation clip"; }
  static void read(AnimationClip& out, const nlohmann::json& v, const BindContext& ctx);
};

}  // namespace engine
