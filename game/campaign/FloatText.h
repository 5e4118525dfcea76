#pragma once
// Floats written the way the game's log lines show them: the shortest text that reads back the same value.
#include <charconv>
#include <string>

namespace game {

inline std::string floatText(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace game
