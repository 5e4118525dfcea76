#include "engine/prefs/SqlitePrefs.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// No declared type on "value": SQLite keeps each value as INTEGER, REAL or TEXT exactly as it was bound.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
// A frame must not wait for a lock another program holds: a write tries this long, then is queued.
constexpr int kBusyTimeoutMs = 4;
// A read the lock blocks waits this long before it gives the absent value.
constexpr int kReadTimeoutMs = 500;
// At the end of a run (flush) the queue may wait this long for the lock.
constexpr int kFlushTimeoutMs = 2000;
// How often a queue that could not be written is tried again.
constexpr auto kRetryEvery = std::chrono::milliseconds(250);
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
  if (auto f = firstText(db.get(), "PRAGMA integrity_check", verdict)) {
    // The first read of the file: a plain error here ("unsupported file format", a header byte hit) is the
    // file's content, not the path's, so the file is damaged.
    if ((f.code & 0xff) == SQLITE_ERROR) return damaged(f.message);
    return failed(f);
  }
  if (verdict != "ok") return damaged("integrity check failed: " + verdict);
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    // A file we may write that SQLite will not: its header's write version is one we do not know.
    if (!inMemory && ::access(path.c_str(), W_OK) == 0) return damaged("the file's header forbids writing to it");
    return {nullptr, false, "the file is read-only"};
  }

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
      {&keys_, "SELECT key FROM prefs"},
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

std::optional<SqlitePrefs::Value> SqlitePrefs::lookup(std::string_view key) const {
  if (auto it = overlay_.find(key); it != overlay_.end()) return it->second;
  if (erasedAllPending_) return std::nullopt;
  sqlite::StatementUse use(select_.get());
  int code = sqlite::bindText(use.get(), 1, key);
  if (code == SQLITE_OK) code = sqlite3_step(use.get());
  if ((code & 0xff) == SQLITE_BUSY) {
    // A read is rarely blocked (only without the WAL journal, or while another program recovers the
    // file), and a wrong answer is worse than a short wait: it may wait longer than a write.
    sqlite3_reset(use.get());
    sqlite3_busy_timeout(db_.get(), kReadTimeoutMs);
    code = sqlite3_step(use.get());
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
  }
  if (code == SQLITE_ROW) {
    sqlite3_stmt* row = use.get();
    switch (sqlite3_column_type(row, 0)) {
      case SQLITE_INTEGER: return Value(static_cast<std::int64_t>(sqlite3_column_int64(row, 0)));
      case SQLITE_FLOAT: return Value(sqlite3_column_double(row, 0));
      case SQLITE_TEXT: return Value(sqlite::columnText(row, 0));
      default: return Value();
    }
  }
  if (code != SQLITE_DONE) reportFailure(onKey("read", key));
  return std::nullopt;
}

int SqlitePrefs::getInt(std::string_view key, int absent) const {
  const auto value = lookup(key);
  if (!value) return absent;
  const auto* n = std::get_if<std::int64_t>(&*value);
  if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return absent;
  return static_cast<int>(*n);
}

float SqlitePrefs::getFloat(std::string_view key, float absent) const {
  const auto value = lookup(key);
  const auto* d = value ? std::get_if<double>(&*value) : nullptr;
  return d ? static_cast<float>(*d) : absent;
}

std::string SqlitePrefs::getString(std::string_view key, std::string_view absent) const {
  const auto value = lookup(key);
  const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
  return text ? *text : std::string(absent);
}

bool SqlitePrefs::hasKey(std::string_view key) const { return lookup(key).has_value(); }

void SqlitePrefs::setInt(std::string_view key, int value) {
  change({Change::Kind::Set, std::string(key), Value(static_cast<std::int64_t>(value))});
}

void SqlitePrefs::setFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    // SQLite would turn NaN into NULL.
    log::error("Saved settings: key \"" + std::string(key) + "\" not written: the value is not a number");
    return;
  }
  change({Change::Kind::Set, std::string(key), Value(static_cast<double>(value))});
}

void SqlitePrefs::setString(std::string_view key, std::string_view value) {
  change({Change::Kind::Set, std::string(key), Value(std::string(value))});
}

void SqlitePrefs::deleteKey(std::string_view key) { change({Change::Kind::Erase, std::string(key), Value()}); }

void SqlitePrefs::deleteAll() { change({Change::Kind::EraseAll, {}, Value()}); }

void SqlitePrefs::change(Change c) {
  if (c.kind == Change::Kind::EraseAll) {
    overlay_.clear();
    erasedAllPending_ = true;
  } else {
    overlay_[c.key] = c.kind == Change::Kind::Set ? std::optional<Value>(std::move(c.value)) : std::nullopt;
  }
  writePending(false);
}

sqlite::Failure SqlitePrefs::apply(const Change& c) {
  sqlite3_stmt* statement = c.kind == Change::Kind::Set     ? upsert_.get()
                            : c.kind == Change::Kind::Erase ? deleteOne_.get()
                                                            : deleteEvery_.get();
  sqlite::StatementUse use(statement);
  int code = SQLITE_OK;
  if (c.kind != Change::Kind::EraseAll) code = sqlite::bindText(statement, 1, c.key);
  if (code == SQLITE_OK && c.kind == Change::Kind::Set) {
    if (const auto* n = std::get_if<std::int64_t>(&c.value)) code = sqlite3_bind_int64(statement, 2, *n);
    else if (const auto* d = std::get_if<double>(&c.value)) code = sqlite3_bind_double(statement, 2, *d);
    else if (const auto* t = std::get_if<std::string>(&c.value)) code = sqlite::bindText(statement, 2, *t);
    else code = SQLITE_MISMATCH;
  }
  if (code == SQLITE_OK) code = sqlite3_step(statement);
  return sqlite::failure(db_.get(), code);
}

void SqlitePrefs::writePending(bool force) {
  if (overlay_.empty() && !erasedAllPending_) return;
  const auto now = std::chrono::steady_clock::now();
  if (!force && failing_ && now - lastFailure_ < kRetryEvery) return;

  // What the keys are to be, not every change on the way: a queue kept through a long lock stays as
  // small as the store. One change alone is one statement; more go in one transaction, all or nothing.
  std::vector<Change> changes;
  if (erasedAllPending_) changes.push_back({Change::Kind::EraseAll, {}, Value()});
  for (const auto& [key, value] : overlay_)
    changes.push_back(value ? Change{Change::Kind::Set, key, *value} : Change{Change::Kind::Erase, key, Value()});
  const bool transaction = changes.size() > 1;
  sqlite::Failure failed;
  std::string failedOn;
  if (transaction) failed = exec(db_.get(), "BEGIN IMMEDIATE");
  for (std::size_t i = 0; !failed && i < changes.size(); ++i) {
    failed = apply(changes[i]);
    if (failed) failedOn = changes[i].kind == Change::Kind::EraseAll ? "erase every key" : onKey("write", changes[i].key);
  }
  if (!failed && transaction) failed = exec(db_.get(), "COMMIT");
  if (failed) {
    if (transaction && !sqlite3_get_autocommit(db_.get())) exec(db_.get(), "ROLLBACK");
    if (!failing_) {
      const int primary = failed.code & 0xff;
      const bool locked = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
      log::error("Saved settings: could not " + (failedOn.empty() ? std::string("write") : failedOn) + " in '" +
                 path_ + "': " + failed.message + (locked ? " (another program holds the file)" : "") +
                 "; the change is kept and written when the file allows");
    }
    failing_ = true;
    lastFailure_ = now;
    return;
  }
  if (failing_) {
    log::info("Saved settings: " + std::to_string(changes.size()) + " waiting change(s) written to '" + path_ + "'");
  }
  failing_ = false;
  overlay_.clear();
  erasedAllPending_ = false;
}

void SqlitePrefs::retryPendingWrites() { writePending(false); }

int SqlitePrefs::pendingWrites() const { return static_cast<int>(overlay_.size()) + (erasedAllPending_ ? 1 : 0); }

bool SqlitePrefs::importEntries(const std::vector<std::pair<std::string, Value>>& entries) {
  for (const auto& [key, value] : entries)
    if (!std::holds_alternative<std::monostate>(value)) overlay_[key] = value;
  writePending(true);
  return pendingWrites() == 0;
}

void SqlitePrefs::flush() {
  if (pendingWrites() > 0) {
    // The end of a run may wait a little for a lock: nothing is kept in memory after it.
    sqlite3_busy_timeout(db_.get(), kFlushTimeoutMs);
    writePending(true);
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
    if (pendingWrites() > 0) {
      log::error("Saved settings: " + std::to_string(pendingWrites()) + " change(s) could not be written to '" +
                 path_ + "' and are kept only while the game runs");
    }
  }
  sqlite::StatementUse use(checkpoint_.get());
  const int code = sqlite3_step(use.get());
  if (code != SQLITE_ROW) {
    reportFailure("flush");
  } else if (sqlite3_column_int(use.get(), 0) != 0) {
    log::warning("Saved settings: flush of '" + path_ + "' could not finish, another connection is using the file");
  }
}

int SqlitePrefs::keyCount() const {
  if (pendingWrites() == 0) {
    sqlite::StatementUse use(count_.get());
    if (sqlite3_step(use.get()) != SQLITE_ROW) {
      reportFailure("count keys");
      return 0;
    }
    return sqlite3_column_int(use.get(), 0);
  }
  std::map<std::string, bool, std::less<>> present;
  if (!erasedAllPending_) {
    sqlite::StatementUse use(keys_.get());
    while (sqlite3_step(use.get()) == SQLITE_ROW) present[sqlite::columnText(use.get(), 0)] = true;
  }
  for (const auto& [key, value] : overlay_) present[key] = value.has_value();
  int count = 0;
  for (const auto& [key, here] : present) count += here ? 1 : 0;
  return count;
}

}  // namespace engine
