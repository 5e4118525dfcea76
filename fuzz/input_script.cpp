// An input script from the outside: refused with one runtime_error, or played to its end into an Input.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::ScriptedInput script;
  try {
    const auto json = engine::parseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    script = engine::ScriptedInput::fromJson(json);
  } catch (const std::runtime_error&) {
    return 0;
  }
  // Play it at a coarse frame rate for a bounded time: long scripts are cut, not waited for.
  engine::Input input;
  double now = 0.0;
  for (int frame = 0; frame < 200 && !script.finished(); ++frame) {
    input.beginFrame(0.1f);
    script.feed(input, now);
    now += 0.1;
  }
  return 0;
}
