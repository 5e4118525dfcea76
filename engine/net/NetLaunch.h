#pragma once
// The command line's way into a match (--host, --server, --join ADDRESS[:PORT], --port N), checked
// before anything starts.
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/NetworkSystem.h"

namespace engine {

/// "address" or "address:port" as --join takes it; nullopt with `error` set when it is not one.
std::optional<NetLaunch> parseJoinTarget(std::string_view text, std::string& error);

}  // namespace engine
