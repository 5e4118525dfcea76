#pragma once
// The saved-settings store on one SQLite connection: table "prefs", one row per key, the value's SQLite type
// (INTEGER, REAL or TEXT) being the key's type. Used from one thread at a time.
//
// A write never waits long for the file: when another program holds the store's lock (or the write fails
// for any other reason) the change is queued in memory, reads see it at once, and the queue is written in
// one transaction as soon as the file lets us (on the next write, every frame through retryPendingWrites
// at a gentle pace, and at flush, which waits longer).
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqliteHandle.h"

namespace engine {

class SqlitePrefs final : public Prefs {
 public:
  /// What connect() found: a usable store, or why there is none and whether the file itself is to blame.
  struct Connected {
    std::unique_ptr<SqlitePrefs> store;
    bool damaged = false;  ///< the file exists but is not a readable store
    std::string problem;
  };
  /// A stored value as SQLite typed it; monostate for a type the store does not use (NULL, BLOB).
  using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

  /// Opens the store file at `path` (WAL journal, full sync) and checks it is usable.
  static Connected connectFile(const std::string& path);
  static Connected connectMemory();

  int getInt(std::string_view key, int absent = 0) const override;
  float getFloat(std::string_view key, float absent = 0.0f) const override;
  std::string getString(std::string_view key, std::string_view absent = "") const override;
  void setInt(std::string_view key, int value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;
  void flush() override;
  int keyCount() const override;
  int pendingWrites() const override;
  void retryPendingWrites() override;

  /// Writes every entry in one transaction (salvage and copies into a fresh store); false on failure.
  bool importEntries(const std::vector<std::pair<std::string, Value>>& entries);

 private:
  SqlitePrefs(sqlite::Connection db, std::string path);
  static Connected connect(const std::string& path, bool inMemory);
  /// Prepares every statement; returns the failure of the first one that cannot be used.
  sqlite::Failure prepareStatements();

  struct Change {
    enum class Kind { Set, Erase, EraseAll } kind = Kind::Set;
    std::string key;
    Value value;
  };

  /// The key's value as the store will hold it once the queue is written; nullopt when absent.
  std::optional<Value> lookup(std::string_view key) const;
  void change(Change c);
  /// Writes the queue in one transaction unless the last try failed a moment ago (or `force`).
  void writePending(bool force);
  sqlite::Failure apply(const Change& c);
  /// Logs the connection's last error as the failure of `what` (for example: write key "volume").
  void reportFailure(std::string_view what) const;
  static std::string onKey(std::string_view action, std::string_view key);

  sqlite::Connection db_;
  std::string path_;
  sqlite::Statement select_;
  sqlite::Statement upsert_;
  sqlite::Statement deleteOne_;
  sqlite::Statement deleteEvery_;
  sqlite::Statement count_;
  sqlite::Statement keys_;
  sqlite::Statement checkpoint_;

  // Changes not yet in the file: every key erased first (erasedAllPending_), then what each key of the
  // overlay is to be (nullopt: erased).
  std::map<std::string, std::optional<Value>, std::less<>> overlay_;
  bool erasedAllPending_ = false;
  std::chrono::steady_clock::time_point lastFailure_{};
  bool failing_ = false;
};

}  // namespace engine
