#include "engine/prefs/SqlitePrefs.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// No declared type on "value": SQLite keeps each value as INTEGER, REAL or TEXT exactly as it was bound.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
constexpr int kBusyTimeoutMs = 2000;
constexpr char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

bool blamesFile(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

sqlite::Failure exec(sqlite3* db, const char* sql) {
  return sqlite::failure(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

/// Runs `sql` and gives the text of the first column of its first row ("" when there is no row).
sqlite::Failure firstText(sqlite3* db, const char* sql, std::string& text) {
  int code = SQLITE_OK;
  sqlite::Statement statement = sqlite::prepare(db, sql, code);
  if (code != SQLITE_OK) return sqlite::failure(db, code);
  code = sqlite3_step(statement.get());
  text = code == SQLITE_ROW ? sqlite::columnText(statement.get(), 0) : std::string();
  return sqlite::failure(db, code);
}

struct Column {
  std::string name;
  std::string type;
  int primaryKey = 0;
  bool operator==(const Column&) const = default;
};

sqlite::Failure tableColumns(sqlite3* db, std::vector<Column>& columns) {
  int code = SQLITE_OK;
  sqlite::Statement statement = sqlite::prepare(db, "PRAGMA table_info(prefs)", code);
  if (code != SQLITE_OK) return sqlite::failure(db, code);
  while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
    columns.push_back({sqlite::columnText(statement.get(), 1), sqlite::columnText(statement.get(), 2),
                       sqlite3_column_int(statement.get(), 5)});
  }
  return sqlite::failure(db, code);
}

}  // namespace

SqlitePrefs::SqlitePrefs(sqlite::Connection db, std::string path) : db_(std::move(db)), path_(std::move(path)) {}

SqlitePrefs::Connected SqlitePrefs::connectFile(const std::string& path) {
  // Checked before SQLite sees the file: on a foreign file SQLite may already reset journal files beside it.
  std::ifstream in(path, std::ios::binary);
  char header[sizeof kHeader] = {};
  if (in && in.read(header, sizeof header).gcount() > 0 && std::memcmp(header, kHeader, sizeof header) != 0) {
    return {nullptr, true, "it does not start with the SQLite file header"};
  }
  return connect(path, false);
}

SqlitePrefs::Connected SqlitePrefs::connectMemory() { return connect(":memory:", true); }

SqlitePrefs::Connected SqlitePrefs::connect(const std::string& path, bool inMemory) {
  const auto failed = [](const sqlite::Failure& f) { return Connected{nullptr, blamesFile(f.code), f.message}; };
  const auto damaged = [](std::string problem) { return Connected{nullptr, true, std::move(problem)}; };

  int code = SQLITE_OK;
  sqlite::Connection db = sqlite::openConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, code);
  if (!db) return {nullptr, false, "out of memory"};
  if (code != SQLITE_OK) return failed(sqlite::failure(db.get(), code));
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

  std::string verdict;
  if (auto f = firstText(db.get(), "PRAGMA integrity_check", verdict)) return failed(f);
  if (verdict != "ok") return damaged("integrity check failed: " + verdict);
  if (sqlite3_db_readonly(db.get(), "main") == 1) return {nullptr, false, "the file is read-only"};

  // Nothing is written before the file is known to be a store, so a damaged one is moved aside untouched.
  std::vector<Column> columns;
  if (auto f = tableColumns(db.get(), columns)) return failed(f);
  const std::vector<Column> expected{{"key", "TEXT", 1}, {"value", "", 0}};
  if (!columns.empty() && columns != expected) {
    return damaged("table prefs does not have the columns (key TEXT PRIMARY KEY, value)");
  }

  if (!inMemory) {
    std::string mode;
    if (auto f = firstText(db.get(), "PRAGMA journal_mode=WAL", mode)) return failed(f);
    if (mode != "wal") {
      log::warning("Saved settings: '" + path + "' stays in journal mode '" + mode + "' (WAL is not available there)");
    }
    if (auto f = exec(db.get(), "PRAGMA synchronous=FULL")) return failed(f);
  }
  if (auto f = exec(db.get(), kCreateTable)) {
    return (f.code & 0xff) == SQLITE_ERROR ? damaged("cannot make table prefs: " + f.message) : failed(f);
  }

  std::unique_ptr<SqlitePrefs> store(new SqlitePrefs(std::move(db), path));
  if (auto f = store->prepareStatements()) {
    return (f.code & 0xff) == SQLITE_ERROR ? damaged("table prefs is unusable: " + f.message) : failed(f);
  }
  return {std::move(store), false, {}};
}

sqlite::Failure SqlitePrefs::prepareStatements() {
  const std::pair<sqlite::Statement*, const char*> statements[] = {
      {&select_, "SELECT value FROM prefs WHERE key = ?1"},
      {&upsert_,
       "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {&deleteOne_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteEvery_, "DELETE FROM prefs"},
      {&count_, "SELECT count(*) FROM prefs"},
      {&checkpoint_, "PRAGMA wal_checkpoint(TRUNCATE)"},
  };
  for (const auto& [statement, sql] : statements) {
    int code = SQLITE_OK;
    *statement = sqlite::prepare(db_.get(), sql, code);
    if (code != SQLITE_OK) return sqlite::failure(db_.get(), code);
  }
  return {};
}

void SqlitePrefs::reportFailure(std::string_view what) const {
  log::error("Saved settings: could not " + std::string(what) + " in '" + path_ + "': " + sqlite3_errmsg(db_.get()));
}

std::string SqlitePrefs::onKey(std::string_view action, std::string_view key) {
  return std::string(action) + " key \"" + std::string(key) + "\"";
}

template <typename OnRow>
bool SqlitePrefs::lookup(std::string_view key, OnRow&& onRow) const {
  sqlite::StatementUse use(select_.get());
  int code = sqlite::bindText(use.get(), 1, key);
  if (code == SQLITE_OK) code = sqlite3_step(use.get());
  if (code == SQLITE_ROW) {
    onRow(use.get());
    return true;
  }
  if (code != SQLITE_DONE) reportFailure(onKey("read", key));
  return false;
}

template <typename BindValue>
void SqlitePrefs::write(std::string_view key, BindValue&& bindValue) {
  sqlite::StatementUse use(upsert_.get());
  int code = sqlite::bindText(use.get(), 1, key);
  if (code == SQLITE_OK) code = bindValue(use.get());
  if (code == SQLITE_OK) code = sqlite3_step(use.get());
  if (code != SQLITE_DONE) reportFailure(onKey("write", key));
}

int SqlitePrefs::getInt(std::string_view key, int absent) const {
  int result = absent;
  lookup(key, [&](sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_INTEGER) return;
    const sqlite3_int64 value = sqlite3_column_int64(row, 0);
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
      result = static_cast<int>(value);
    }
  });
  return result;
}

float SqlitePrefs::getFloat(std::string_view key, float absent) const {
  float result = absent;
  lookup(key, [&](sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) == SQLITE_FLOAT) result = static_cast<float>(sqlite3_column_double(row, 0));
  });
  return result;
}

std::string SqlitePrefs::getString(std::string_view key, std::string_view absent) const {
  std::string result(absent);
  lookup(key, [&](sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) == SQLITE_TEXT) result = sqlite::columnText(row, 0);
  });
  return result;
}

bool SqlitePrefs::hasKey(std::string_view key) const {
  return lookup(key, [](sqlite3_stmt*) {});
}

void SqlitePrefs::setInt(std::string_view key, int value) {
  write(key, [value](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 2, value); });
}

void SqlitePrefs::setFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    // SQLite would turn NaN into NULL.
    log::error("Saved settings: key \"" + std::string(key) + "\" not written: the value is not a number");
    return;
  }
  write(key, [value](sqlite3_stmt* s) { return sqlite3_bind_double(s, 2, static_cast<double>(value)); });
}

void SqlitePrefs::setString(std::string_view key, std::string_view value) {
  write(key, [value](sqlite3_stmt* s) { return sqlite::bindText(s, 2, value); });
}

void SqlitePrefs::deleteKey(std::string_view key) {
  sqlite::StatementUse use(deleteOne_.get());
  int code = sqlite::bindText(use.get(), 1, key);
  if (code == SQLITE_OK) code = sqlite3_step(use.get());
  if (code != SQLITE_DONE) reportFailure(onKey("delete", key));
}

void SqlitePrefs::deleteAll() {
  sqlite::StatementUse use(deleteEvery_.get());
  if (sqlite3_step(use.get()) != SQLITE_DONE) reportFailure("erase every key");
}

void SqlitePrefs::flush() {
  sqlite::StatementUse use(checkpoint_.get());
  const int code = sqlite3_step(use.get());
  if (code != SQLITE_ROW) {
    reportFailure("flush");
  } else if (sqlite3_column_int(use.get(), 0) != 0) {
    log::warning("Saved settings: flush of '" + path_ + "' could not finish, another connection is using the file");
  }
}

int SqlitePrefs::keyCount() const {
  sqlite::StatementUse use(count_.get());
  if (sqlite3_step(use.get()) != SQLITE_ROW) {
    reportFailure("count keys");
    return 0;
  }
  return sqlite3_column_int(use.get(), 0);
}

}  // namespace engine
