/*
 * Each line goes first to the registered captures and then, if it passes the silence switch and
 * the minimum level, to a coloured stderr logger. The four level functions are shorthands for
 * write, and the setters only change the shared State that write reads. A Capture registers itself
 * there for its lifetime, so write can fill it directly.
 */
#include "engine/core/Log.h"

#include <algorithm>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine::log {

namespace {
struct State {
  bool silenced = false;
  bool keep = false;
  Level minimum = Level::Info;
  std::vector<Capture*> captures;
  std::shared_ptr<spdlog::logger> logger;
};

State& state() {
  static State s;
  return s;
}

spdlog::logger& logger() {
  auto& s = state();
  // Created on first use, because spdlog throws if a logger name is registered twice. The level is
  // lowered to debug since spdlog's default of info would drop debug lines that write has let
  // through.
  if (!s.logger) {
    s.logger = spdlog::stderr_color_mt("garrison");
    s.logger->set_pattern("[%l] %v");
    s.logger->set_level(spdlog::level::debug);
  }
  return *s.logger;
}
}  // namespace

void write(Level level, std::string_view line) {
  auto& s = state();
  // Captures are served before the filter, so they also receive lines that are never printed.
  for (auto* capture : s.captures) {
    capture->lines_.emplace_back(line);
    capture->levels_.push_back(level);
  }
  // With the default minimum Info, Debug is dropped and Info passes. A minimum of Off stops the
  // four real levels.
  if ((s.silenced && !s.keep) || level < s.minimum) return;
  switch (level) {
    case Level::Debug: logger().debug("{}", line); break;
    case Level::Info: logger().info("{}", line); break;
    case Level::Warning: logger().warn("{}", line); break;
    case Level::Error: logger().error("{}", line); break;
    case Level::Off: break;
  }
}

void debug(std::string_view line) { write(Level::Debug, line); }
void info(std::string_view line) { write(Level::Info, line); }
void warning(std::string_view line) { write(Level::Warning, line); }
void error(std::string_view line) { write(Level::Error, line); }

void silenceForRestOfRun() { state().silenced = true; }
void setKeepLog(bool keep) { state().keep = keep; }
bool silenced() { return state().silenced && !state().keep; }
void setMinimumLevel(Level level) { state().minimum = level; }
void resetForTests() { state().silenced = false; }

Capture::Capture() { state().captures.push_back(this); }
Capture::~Capture() {
  auto& c = state().captures;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
bool Capture::contains(std::string_view text) const { return count(text) > 0; }
int Capture::count(std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

}  // namespace engine::log
