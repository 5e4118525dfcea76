/*
 * Splits a join target at its last colon into address and port, and gives a client launch or an
 * error text.
 */
#include "engine/net/NetLaunch.h"

#include <charconv>

namespace engine {

std::optional<NetLaunch> parseJoinTarget(std::string_view text, std::string& error) {
  NetLaunch launch;
  launch.role = NetRole::Client;
  std::string_view address = text;
  const auto colon = text.rfind(':');
  if (colon != std::string_view::npos) {
    address = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    int value = -1;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // Comparing `end` refuses leftovers: "77x" parses as 77 but stops at the x.
    if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) {
      error = "--join " + std::string(text) + ": the port must be a number from 1 to 65535";
      return std::nullopt;
    }
    launch.port = value;
  }
  // "::1" splits into ":" and port 1, and is refused here for the colon left in the address.
  if (address.empty() || address.find(':') != std::string_view::npos) {
    error = "--join " + std::string(text) + ": give a host name or address, optionally with :PORT";
    return std::nullopt;
  }
  launch.address = std::string(address);
  return launch;
}

}  // namespace engine
