#include "engine/prefs/StoreSalvage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <system_error>

#include "engine/prefs/SqliteHandle.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
constexpr const char* kSiblings[] = {"-wal", "-shm", "-journal"};
// A damaged page hides the rows on it; seeking past it tries row numbers this far ahead at most.
constexpr std::int64_t kFarthestSkip = std::int64_t{1} << 40;

fs::path withSuffix(const fs::path& file, const char* suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

void removeScratch(const fs::path& scratch) {
  std::error_code ec;
  fs::remove(scratch, ec);
  for (const char* suffix : kSiblings) fs::remove(withSuffix(scratch, suffix), ec);
}

/// Copies the store and its journal to `scratch` and mends the copy's header; false when no copy can be made.
bool makeScratchCopy(const fs::path& file, const fs::path& scratch) {
  removeScratch(scratch);
  std::error_code ec;
  if (!fs::copy_file(file, scratch, fs::copy_options::overwrite_existing, ec)) return false;
  const fs::path wal = withSuffix(file, "-wal");
  if (fs::is_regular_file(wal, ec)) fs::copy_file(wal, withSuffix(scratch, "-wal"), fs::copy_options::overwrite_existing, ec);
  if (fs::file_size(scratch, ec) >= 100) {
    std::fstream copy(scratch, std::ios::in | std::ios::out | std::ios::binary);
    char header[sizeof kHeader] = {};
    copy.read(header, sizeof header);
    if (std::memcmp(header, kHeader, sizeof header) != 0) {
      copy.seekp(0);
      copy.write(kHeader, sizeof kHeader);
    }
  }
  return true;
}

SqlitePrefs::Value valueOf(sqlite3_stmt* row, int column) {
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER: return SqlitePrefs::Value(static_cast<std::int64_t>(sqlite3_column_int64(row, column)));
    case SQLITE_FLOAT: return SqlitePrefs::Value(sqlite3_column_double(row, column));
    case SQLITE_TEXT: return SqlitePrefs::Value(sqlite::columnText(row, column));
    default: return SqlitePrefs::Value();
  }
}

struct Reader {
  sqlite3* db;
  std::map<std::string, SqlitePrefs::Value> found;  // monostate: seen, value unreadable

  void note(const std::string& key, SqlitePrefs::Value value) {
    auto [it, added] = found.try_emplace(key, value);
    if (!added && std::holds_alternative<std::monostate>(it->second)) it->second = std::move(value);
  }

  // The table in row order. Where a page cannot be read, rows further on are looked for by seeking ever
  // farther past the last good row.
  void scanRows() {
    int code = SQLITE_OK;
    auto statement = sqlite::prepare(
        db, "SELECT rowid, key, value FROM prefs NOT INDEXED WHERE rowid > ?1 ORDER BY rowid", code);
    if (code != SQLITE_OK) return;
    std::int64_t after = 0;  // the last row read (the store's rows are numbered from 1)
    std::int64_t skip = 0;   // how far past it the next seek starts, after an unreadable stretch
    while (true) {
      sqlite3_reset(statement.get());
      sqlite3_bind_int64(statement.get(), 1, after + skip);
      while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        after = sqlite3_column_int64(statement.get(), 0);
        skip = 0;
        if (sqlite3_column_type(statement.get(), 1) == SQLITE_TEXT)
          note(sqlite::columnText(statement.get(), 1), valueOf(statement.get(), 2));
      }
      if (code == SQLITE_DONE) return;  // no row past the seek: the rest was read
      skip = skip == 0 ? 1 : skip * 2;
      if (skip > kFarthestSkip || after > INT64_MAX - skip) return;
    }
  }

  // The key index: keys whose rows the table scan could not reach, and their values where the index leads
  // to a readable row.
  void scanKeys() {
    int code = SQLITE_OK;
    auto keys = sqlite::prepare(db, "SELECT key FROM prefs INDEXED BY sqlite_autoindex_prefs_1 ORDER BY key", code);
    if (code != SQLITE_OK) return;
    std::vector<std::string> missing;
    while (sqlite3_step(keys.get()) == SQLITE_ROW) {
      if (sqlite3_column_type(keys.get(), 0) != SQLITE_TEXT) continue;
      const std::string key = sqlite::columnText(keys.get(), 0);
      if (!found.count(key)) missing.push_back(key);
    }
    auto value = sqlite::prepare(db, "SELECT value FROM prefs WHERE key = ?1", code);
    for (const auto& key : missing) {
      SqlitePrefs::Value v;
      if (value) {
        sqlite3_reset(value.get());
        sqlite::bindText(value.get(), 1, key);
        if (sqlite3_step(value.get()) == SQLITE_ROW) v = valueOf(value.get(), 0);
      }
      note(key, std::move(v));
    }
  }

  int countedRows() {
    int code = SQLITE_OK;
    auto statement = sqlite::prepare(db, "SELECT count(*) FROM prefs", code);
    if (code != SQLITE_OK || sqlite3_step(statement.get()) != SQLITE_ROW) return 0;
    return sqlite3_column_int(statement.get(), 0);
  }
};

}  // namespace

SalvagedEntries salvageEntries(const fs::path& file, const fs::path& scratch) {
  SalvagedEntries result;
  int code = SQLITE_OK;
  sqlite::Connection db;
  const bool copied = makeScratchCopy(file, scratch);
  if (copied) {
    db = sqlite::openConnection(scratch.string(), SQLITE_OPEN_READWRITE, code);
  } else {
    // No room for a copy (a read-only folder): read the file in place, promising SQLite it will not change.
    db = sqlite::openConnection("file:" + file.string() + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, code);
  }
  if (db && code == SQLITE_OK) {
    sqlite3_exec(db.get(), "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
    Reader reader{db.get(), {}};
    reader.scanRows();
    reader.scanKeys();
    const int counted = reader.countedRows();
    for (auto& [key, value] : reader.found)
      if (!std::holds_alternative<std::monostate>(value)) result.entries.emplace_back(key, std::move(value));
    result.seen = std::max(static_cast<int>(reader.found.size()), counted);
  }
  db.reset();
  if (copied) removeScratch(scratch);
  return result;
}

}  // namespace engine
