#pragma once
// The saved settings keep level numbers as decimal text ("VexCurrentLevel", "VexUnlockedLevel"): reading
// one back takes the whole text or nothing.
#include <charconv>
#include <optional>
#include <string_view>

namespace game {

/// The whole of `text` as a decimal int; none for an empty text, trailing characters or overflow.
inline std::optional<int> decimalInt(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto parsed = std::from_chars(text.data(), end, value);
  if (parsed.ec != std::errc() || parsed.ptr != end) return std::nullopt;
  return value;
}

}  // namespace game
