#pragma once
// Reading JSON that comes from outside (level data, input scripts, build lists) and describing a value of
// it in a message, both safe on hostile files: nesting is capped, and a description never walks the
// whole of a huge or deeply nested value.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// The deepest nesting of arrays and objects a file may have. Level data stays well under 20.
inline constexpr int kMaxJsonDepth = 64;

/// A short text of a JSON value for messages, at most about `limit` characters ("..." where cut).
std::string describeJsonValue(const nlohmann::json& value, std::size_t limit = 60);

/// The deepest nesting of arrays and objects in a JSON text (strings skipped), stopping early once it
/// passes `stopAbove`.
int jsonNestingDepth(std::string_view text, int stopAbove = kMaxJsonDepth);

/// Parses `text`; throws std::runtime_error "WHAT: not valid JSON: ..." or "WHAT: nested deeper than 64
/// levels" (`what` names the file).
nlohmann::json parseJsonText(std::string_view text, const std::string& what);

}  // namespace engine
