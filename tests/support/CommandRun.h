#pragma once
// Runs a shell command line (the garrison executable, mostly) and keeps everything it printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace test_support {

struct CommandRun {
  /// The exit status; -1 when the program could not start or was ended by a signal.
  int exitCode = -1;
  std::string output;
};

/// What `command` printed on the streams it was given (add " 2>&1" to keep errors too) and how it ended.
inline CommandRun runCommand(const std::string& command) {
  CommandRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace test_support
