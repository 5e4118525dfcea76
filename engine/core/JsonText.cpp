#include "engine/core/JsonText.h"

#include <stdexcept>
#include <vector>

namespace engine {

namespace {

// Appends a description of `value` to `out`, giving up once `out` is longer than `limit`. Every level of
// nesting writes at least one character, so the recursion is no deeper than `limit`.
void describeInto(const nlohmann::json& value, std::string& out, std::size_t limit) {
  if (out.size() > limit) return;
  if (value.is_array()) {
    out += '[';
    bool first = true;
    for (const auto& element : value) {
      if (out.size() > limit) return;
      if (!first) out += ',';
      first = false;
      describeInto(element, out, limit);
    }
    out += ']';
  } else if (value.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (out.size() > limit) return;
      if (!first) out += ',';
      first = false;
      // Keys and strings may be long too: only as much of them as fits.
      const std::string key = nlohmann::json(it.key().substr(0, limit)).dump();
      out += key;
      out += ':';
      describeInto(it.value(), out, limit);
    }
    out += '}';
  } else if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    out += nlohmann::json(text.substr(0, limit + 1)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } else {
    out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

}  // namespace

std::string describeJsonValue(const nlohmann::json& value, std::size_t limit) {
  std::string text;
  describeInto(value, text, limit);
  if (text.size() > limit) text = text.substr(0, limit > 3 ? limit - 3 : 0) + "...";
  return text;
}

int jsonNestingDepth(std::string_view text, int stopAbove) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) {
        deepest = depth;
        if (deepest > stopAbove) return deepest;
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

nlohmann::json parseJsonText(std::string_view text, const std::string& what) {
  if (jsonNestingDepth(text) > kMaxJsonDepth)
    throw std::runtime_error(what + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Syntax errors, and numbers no double holds (1e400), which the parser reports apart.
    throw std::runtime_error(what + ": not valid JSON: " + e.what());
  }
}

}  // namespace engine
