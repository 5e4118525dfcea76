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
// A store holds a few hundred entries; a damaged one is not read past this many rows.
constexpr int kMostRows = 100000;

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
    // The header's fixed fields are put back as every store of ours has them; the page size, counts and
    // pointers are left as they are.
    std::fstream copy(scratch, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char header[100] = {};
    copy.read(reinterpret_cast<char*>(header), sizeof header);
    std::memcpy(header, kHeader, sizeof kHeader);
    if (header[18] != 1 && header[18] != 2) header[18] = 1;  // write version: legacy or WAL
    if (header[19] != 1 && header[19] != 2) header[19] = 1;  // read version
    header[21] = 64;                                          // payload fractions, fixed by the format
    header[22] = 32;
    header[23] = 32;
    if (header[44] != 0 || header[45] != 0 || header[46] != 0 || header[47] < 1 || header[47] > 4) {
      header[44] = header[45] = header[46] = 0;  // schema format 4
      header[47] = 4;
    }
    if (header[56] != 0 || header[57] != 0 || header[58] != 0 || header[59] < 1 || header[59] > 3) {
      header[56] = header[57] = header[58] = 0;  // UTF-8 text
      header[59] = 1;
    }
    copy.seekp(0);
    copy.write(reinterpret_cast<const char*>(header), sizeof header);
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
    int rowsRead = 0;
    while (true) {
      sqlite3_reset(statement.get());
      sqlite3_bind_int64(statement.get(), 1, after + skip);
      while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        // A damaged tree may loop back; rows must come in rising order or the stretch counts as unreadable.
        const std::int64_t row = sqlite3_column_int64(statement.get(), 0);
        if (row <= after || ++rowsRead > kMostRows) {
          code = SQLITE_CORRUPT;
          break;
        }
        after = row;
        skip = 0;
        if (sqlite3_column_type(statement.get(), 1) == SQLITE_TEXT)
          note(sqlite::columnText(statement.get(), 1), valueOf(statement.get(), 2));
      }
      if (code == SQLITE_DONE || rowsRead > kMostRows) return;  // no row past the seek: the rest was read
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
    std::string previous;
    int read = 0;
    while (sqlite3_step(keys.get()) == SQLITE_ROW && ++read <= kMostRows) {
      if (sqlite3_column_type(keys.get(), 0) != SQLITE_TEXT) continue;
      const std::string key = sqlite::columnText(keys.get(), 0);
      if (read > 1 && key <= previous) break;  // a looping index
      previous = key;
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
