#pragma once
// The engine's log: a small facade over spdlog. Game code writes its diagnostic lines here.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Debug, Info, Warning, Error, Off };

void debug(std::string_view line);
void info(std::string_view line);
void warning(std::string_view line);
void error(std::string_view line);
void write(Level level, std::string_view line);

/// Switches all log output off for the rest of the run (the ad bridge calls this), unless kept on.
void silenceForRestOfRun();
/// Keeps output on whatever silenceForRestOfRun asks (--keep-log).
void setKeepLog(bool keep);
bool silenced();
/// Only lines at this level or above are written (default Info).
void setMinimumLevel(Level level);

/// Collects every line written while it lives, whether or not output is silenced (for tests).
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view text) const;
  int count(std::string_view text) const;
  void clear() { lines_.clear(); }

 private:
  friend void write(Level, std::string_view);
  std::vector<std::string> lines_;
  std::vector<Level> levels_;
};

/// Resets the silence switch (tests only).
void resetForTests();

}  // namespace engine::log
