#pragma once
// Reading what can still be read from a store file that fails its checks: a damaged byte should cost the
// entries on the damaged page, not every entry. The file itself is never changed.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/SqlitePrefs.h"

namespace engine {

struct SalvagedEntries {
  /// Entries read whole, each key once.
  std::vector<std::pair<std::string, SqlitePrefs::Value>> entries;
  /// Entries the file shows it held, readable or not (at least entries.size()).
  int seen = 0;
};

/// Reads every entry of `file` (and of its "-wal" journal beside it) that can be read. Works on a copy at
/// `scratch` (its own journal files included), removed afterwards; a copy's mangled file header is mended
/// first, so a store whose first bytes were hit is read like an intact one.
SalvagedEntries salvageEntries(const std::filesystem::path& file, const std::filesystem::path& scratch);

}  // namespace engine
