#pragma once
// Level data for arrays of flags: std::vector<bool> hands out proxies, not bool&, so the engine's general
// array codec cannot read into it.
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {

template <>
struct FieldCodec<std::vector<bool>> : DefaultCopy<std::vector<bool>> {
  static std::string describe() { return "array of bool"; }
  static void read(std::vector<bool>& out, const nlohmann::json& v, const BindContext& ctx) {
    if (!v.is_array()) ctx.fail("expected an array, found " + describeJson(v));
    std::vector<bool> result(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      BindContext element = ctx;
      element.field = ctx.field + "[" + std::to_string(i) + "]";
      bool flag = false;
      FieldCodec<bool>::read(flag, v[i], element);
      result[i] = flag;
    }
    out = std::move(result);
  }
};

}  // namespace engine
