#include "engine/platform/OpenUrl.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace {
// Children started earlier, reaped once they have ended so none is left as a zombie.
std::vector<pid_t>& children() {
  static std::vector<pid_t> list;
  return list;
}
}  // namespace

bool openUrlOnDesktop(const std::string& url) {
  std::erase_if(children(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int err = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (err != 0) {
    log::warning("openURL: xdg-open could not be started: " + std::string(std::strerror(err)));
    return false;
  }
  children().push_back(pid);
  return true;
}

}  // namespace engine
