#pragma once
// The saved-settings store on one SQLite connection: table "prefs", one row per key, the value's SQLite type
// (INTEGER, REAL or TEXT) being the key's type. Used from one thread at a time.
#include <memory>
#include <string>
#include <string_view>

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

 private:
  SqlitePrefs(sqlite::Connection db, std::string path);
  static Connected connect(const std::string& path, bool inMemory);
  /// Prepares every statement; returns the failure of the first one that cannot be used.
  sqlite::Failure prepareStatements();

  template <typename OnRow>
  bool lookup(std::string_view key, OnRow&& onRow) const;
  template <typename BindValue>
  void write(std::string_view key, BindValue&& bindValue);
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
  sqlite::Statement checkpoint_;
};

}  // namespace engine
