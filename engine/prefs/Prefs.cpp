#include "engine/prefs/Prefs.h"

#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefs.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Files SQLite keeps beside a store; they belong to the damaged file and must not meet the new one.
constexpr const char* kSiblingSuffixes[] = {"-wal", "-shm", "-journal"};

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool taken(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

/// A name "<file>.damaged-<timestamp>[-N]" that neither it nor any of its siblings takes yet.
fs::path freeDamagedName(const fs::path& file) {
  const std::string base = file.string() + ".damaged-" + timestamp();
  for (int n = 1; n <= 1000; ++n) {
    const fs::path candidate = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    bool used = taken(candidate);
    for (const char* suffix : kSiblingSuffixes) used = used || taken(withSuffix(candidate, suffix));
    if (!used) return candidate;
  }
  throw std::runtime_error("Saved settings: '" + file.string() + "' is damaged and no free name '" + base +
                           "[-N]' is left to move it to");
}

/// Moves the damaged store and its journal files aside; returns where the store went.
fs::path moveAside(const fs::path& file) {
  const fs::path target = freeDamagedName(file);
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    throw std::runtime_error("Saved settings: '" + file.string() + "' is damaged and cannot be moved to '" +
                             target.string() + "': " + ec.message());
  }
  for (const char* suffix : kSiblingSuffixes) {
    const fs::path sibling = withSuffix(file, suffix);
    if (!taken(sibling)) continue;
    fs::rename(sibling, withSuffix(target, suffix), ec);
    if (ec) fs::remove(sibling, ec);
    if (ec) {
      throw std::runtime_error("Saved settings: cannot move or remove '" + sibling.string() +
                               "' of the damaged store: " + ec.message());
    }
  }
  return target;
}

[[noreturn]] void cannotOpen(const fs::path& file, const std::string& problem) {
  throw std::runtime_error("Saved settings: cannot open a store at '" + file.string() + "': " + problem);
}

}  // namespace

std::unique_ptr<Prefs> Prefs::open(const fs::path& requested) {
  if (requested.empty()) throw std::runtime_error("Saved settings: the store's file path is empty");
  std::error_code ec;
  fs::path file = fs::absolute(requested, ec);
  if (ec) cannotOpen(requested, ec.message());
  if (const fs::path parent = file.parent_path(); !parent.empty()) {
    fs::create_directories(parent, ec);
    if (ec) cannotOpen(file, "cannot create the folder '" + parent.string() + "': " + ec.message());
  }

  auto first = SqlitePrefs::connectFile(file.string());
  if (first.store) return std::move(first.store);
  if (!first.damaged) cannotOpen(file, first.problem);

  const fs::path moved = moveAside(file);
  log::warning("Saved settings: '" + file.string() + "' is not a readable store (" + first.problem +
               "); moved it to '" + moved.string() + "' and started an empty store");
  auto fresh = SqlitePrefs::connectFile(file.string());
  if (!fresh.store) cannotOpen(file, fresh.problem);
  return std::move(fresh.store);
}

std::unique_ptr<Prefs> Prefs::inMemory() {
  auto connected = SqlitePrefs::connectMemory();
  if (!connected.store) throw std::runtime_error("Saved settings: cannot make a store in memory: " + connected.problem);
  return std::move(connected.store);
}

fs::path Prefs::defaultDataDir() {
  if (char* raw = SDL_GetPrefPath("Garrison", "garrison")) {
    std::string dir(raw);
    SDL_free(raw);
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir;
  }
  const std::string sdlError = SDL_GetError();
  fs::path dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    dir = fs::path(xdg) / "garrison";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    dir = fs::path(home) / ".local" / "share" / "garrison";
  } else {
    throw std::runtime_error("Saved settings: no user data folder (SDL: " + sdlError +
                             "; neither XDG_DATA_HOME nor HOME is set); pass --data-dir");
  }
  log::warning("Saved settings: SDL gave no preference folder (" + sdlError + "); using '" + dir.string() + "'");
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    throw std::runtime_error("Saved settings: cannot create the data folder '" + dir.string() + "': " + ec.message());
  }
  return dir;
}

}  // namespace engine
