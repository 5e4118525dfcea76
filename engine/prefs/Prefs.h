#pragma once
// The saved-settings store: a flat table of ints, floats and strings that survives the application's exit.
// Absent keys read 0, 0.0 or the empty string (or the absent value the caller passes). A key holds one
// value of one type; reading it as another type gives the absent value. Every write is committed at once.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
 public:
  virtual ~Prefs() = default;

  /// Opens (or creates) the store file. A file that is not a readable store is moved aside to
  /// "<name>.damaged-<timestamp>" with a log line saying so, and a fresh store is started in its place
  /// holding every entry that could still be read from the damaged one (see notice()).
  /// Throws std::runtime_error only when no store can be made at that path at all.
  static std::unique_ptr<Prefs> open(const std::filesystem::path& file);
  /// The store of a game run in `dataDir`: open() of its store file, with the folder taken for this copy
  /// of the game while the store lives. When another copy already uses the folder, or the store cannot
  /// be written (a read-only file, a folder or a dangling link in its place), the run gets a store in
  /// memory holding what could be read, and notice() says so. Never throws.
  static std::unique_ptr<Prefs> openForPlay(const std::filesystem::path& dataDir);
  /// A store that lives only as long as the object (tests, headless runs without --data-dir).
  static std::unique_ptr<Prefs> inMemory();
  /// The user's data folder for Garrison (SDL's preference path), created if needed.
  static std::filesystem::path defaultDataDir();
  /// File name of the store inside a data folder.
  static constexpr const char* kFileName = "garrison-settings.sqlite";

  virtual int getInt(std::string_view key, int absent = 0) const = 0;
  virtual float getFloat(std::string_view key, float absent = 0.0f) const = 0;
  virtual std::string getString(std::string_view key, std::string_view absent = "") const = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual bool hasKey(std::string_view key) const = 0;
  virtual void deleteKey(std::string_view key) = 0;
  /// Erases every key.
  virtual void deleteAll() = 0;
  /// Makes everything written so far permanent in the main file (a checkpoint of the journal).
  virtual void flush() = 0;
  /// Number of keys held (for reports and tests).
  virtual int keyCount() const = 0;
  /// Changes accepted but not yet in the file (the file was locked or failed); reads already see them.
  virtual int pendingWrites() const { return 0; }
  /// Tries again to write what is pending, at most every quarter second; cheap when nothing is. The
  /// world calls it every frame.
  virtual void retryPendingWrites() {}

  /// What the player is to be told about this store once, in the interface ("" when nothing): progress
  /// salvaged from a damaged file, or progress that cannot be kept.
  const std::string& notice() const { return notice_; }
  void setNotice(std::string text) { notice_ = std::move(text); }

 private:
  std::string notice_;
  std::shared_ptr<void> folderLock_;  // held while the store lives (openForPlay)
};

}  // namespace engine
