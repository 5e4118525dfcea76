#pragma once
// Opens a link with the desktop's handler (xdg-open), passing it as one argument: never through a shell.
#include <string>

namespace engine {

/// Starts `xdg-open url` without waiting for it; false (with a log line) when it cannot be started.
bool openUrlOnDesktop(const std::string& url);

}  // namespace engine
