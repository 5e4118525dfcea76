/*
 * Decides which settings store a run gets and where it lives, leaving reads and writes to
 * SqlitePrefs. open() connects to the file; if it proves damaged, the file and its journals are
 * renamed aside, a fresh store takes over the path, and entries salvaged from the moved file are
 * imported into it. openForPlay() takes a folder lock before calling open(), and falls back to a
 * copy in memory when the lock is refused or open() throws. What the player should know travels as
 * a notice on the returned store.
 */
#include "engine/prefs/Prefs.h"

#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/prefs/StoreSalvage.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Files SQLite keeps beside a store; they belong to the damaged file and must not meet the new one.
constexpr const char* kSiblingSuffixes[] = {"-wal", "-shm", "-journal"};

// Appends to the file name itself, where operator/ would start a new path component: "a.sqlite"
// with "-wal" gives "a.sqlite-wal".
fs::path withSuffix(const fs::path& file, const std::string& suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

// Local time as eight digits, a hyphen and six digits, so names sort by time and hold no colon,
// which Windows refuses in file names.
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

// Does not follow links, so a dangling link counts as taken. An error other than "not found" also
// counts as taken, which keeps a rename from landing on something that could not be examined.
bool taken(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

/// A name "<file>.damaged-<timestamp>[-N]" that neither it nor any of its siblings takes yet.
fs::path freeDamagedName(const fs::path& file) {
  const std::string base = file.string() + ".damaged-" + timestamp();
  // The first try has no number and the second ends in "-2", which separates stores damaged within
  // the same second.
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
  // The store goes first: if this rename fails, nothing has moved yet and the journals still lie
  // beside their own file.
  fs::rename(file, target, ec);
  if (ec) {
    throw std::runtime_error("Saved settings: '" + file.string() + "' is damaged and cannot be moved to '" +
                             target.string() + "': " + ec.message());
  }
  for (const char* suffix : kSiblingSuffixes) {
    const fs::path sibling = withSuffix(file, suffix);
    if (!taken(sibling)) continue;
    fs::rename(sibling, withSuffix(target, suffix), ec);
    // A journal that cannot be moved is deleted instead, since SQLite could apply it to the fresh
    // store. remove() overwrites ec, so the next test sees only whether the deletion failed.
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
  // SQLite creates a missing file but not its missing folders.
  if (const fs::path parent = file.parent_path(); !parent.empty()) {
    fs::create_directories(parent, ec);
    if (ec) cannotOpen(file, "cannot create the folder '" + parent.string() + "': " + ec.message());
  }

  auto first = SqlitePrefs::connectFile(file.string());
  if (first.store) return std::move(first.store);
  // Only a file judged damaged is moved aside; one that is merely read-only or locked stays where
  // it is.
  if (!first.damaged) cannotOpen(file, first.problem);

  const fs::path moved = moveAside(file);
  auto fresh = SqlitePrefs::connectFile(file.string());
  if (!fresh.store) cannotOpen(file, fresh.problem);

  // Every entry still readable in the damaged file goes into the fresh store; the file stays aside as it was.
  const SalvagedEntries salvaged = salvageEntries(moved, withSuffix(moved, ".salvage"));
  // The import commits as a whole or not at all, so the count is the full list or 0. With 12
  // entries seen and 10 readable, a successful import reports 10 of 12.
  const int recovered = fresh.store->importEntries(salvaged.entries) ? static_cast<int>(salvaged.entries.size()) : 0;
  log::warning("Saved settings: '" + file.string() + "' is not a readable store (" + first.problem +
               "); moved it to '" + moved.string() + "' and started a fresh store with " + std::to_string(recovered) +
               " of the " + std::to_string(salvaged.seen) + " entries found in it");
  fresh.store->setNotice(salvaged.seen > 0 ? "Your saved progress was damaged; " + std::to_string(recovered) + " of " +
                                                 std::to_string(salvaged.seen) + " entries were recovered"
                                           : "Your saved progress was damaged and could not be recovered");
  return std::move(fresh.store);
}

namespace {

/// Holds an exclusive lock on "<dataDir>/garrison.lock" while it lives: one copy of the game per folder.
class FolderLock {
 public:
  /// nullptr when another process holds the folder; a lock that holds nothing when no lock file can be
  /// made there (such a folder cannot keep a store either, which open() then says).
  static std::shared_ptr<FolderLock> take(const fs::path& dataDir) {
    // The error is not tested here: without a folder the open() below fails and gives a lock that
    // holds nothing.
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    const int fd = ::open((dataDir / "garrison.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return std::make_shared<FolderLock>(-1);
    // LOCK_NB returns at once instead of waiting for the other copy to end. The lock belongs to
    // this opening of the file, so a second take() in the same process is refused too. A leftover
    // lock file means nothing by itself, as the system drops the lock when its process dies.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return nullptr;
    }
    return std::make_shared<FolderLock>(fd);
  }
  explicit FolderLock(int fd) : fd_(fd) {}
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  // A copy would close the same descriptor twice and drop the lock while the other object still
  // relied on it.
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  // Negative when no lock is held.
  int fd_;
};

/// A store in memory holding what can be read of `file` (left untouched), for a run that cannot write it.
std::unique_ptr<Prefs> readOnlyCopy(const fs::path& file, std::string notice) {
  auto memory = SqlitePrefs::connectMemory();
  if (!memory.store) throw std::runtime_error("Saved settings: cannot make a store in memory: " + memory.problem);
  std::error_code ec;
  // A missing file, a folder or a dangling link fails this test, and the store in memory then
  // starts empty.
  if (fs::is_regular_file(file, ec)) {
    // The process id keeps two copies running at the same time from sharing one scratch file.
    const fs::path scratch = fs::temp_directory_path(ec) / ("garrison-store-copy-" + std::to_string(::getpid()) + ".sqlite");
    memory.store->importEntries(salvageEntries(file, scratch).entries);
  }
  memory.store->setNotice(std::move(notice));
  return std::move(memory.store);
}

}  // namespace

std::unique_ptr<Prefs> Prefs::openForPlay(const fs::path& dataDir) {
  const fs::path file = dataDir / kFileName;
  // Taken before the store is opened, because open() may rename a damaged file that another copy
  // is still using.
  auto lock = FolderLock::take(dataDir);
  if (!lock) {
    log::error("Saved settings: another copy of the game is using '" + dataDir.string() +
               "'; this copy reads the saved progress but keeps its own changes only until it ends");
    return readOnlyCopy(file, "Another copy of the game is using this data folder; progress made here will not be saved");
  }
  try {
    auto store = open(file);
    // As a member of the base class the lock is destroyed after SqlitePrefs' own members, so the
    // folder stays taken until the connection has been released.
    store->folderLock_ = std::move(lock);
    return store;
  } catch (const std::exception& e) {
    log::error(std::string(e.what()) + "; progress is kept only until the game ends");
    // If open() threw, the lock is still held by the local variable while the file is read, and is
    // released on return.
    return readOnlyCopy(file, "Your progress cannot be saved: the saved-progress file cannot be written");
  }
}

std::unique_ptr<Prefs> Prefs::inMemory() {
  auto connected = SqlitePrefs::connectMemory();
  if (!connected.store) throw std::runtime_error("Saved settings: cannot make a store in memory: " + connected.problem);
  return std::move(connected.store);
}

fs::path Prefs::defaultDataDir() {
  // SDL allocates the path and ends it with a separator, so it is copied, freed and trimmed. The
  // size test in the loop keeps a bare "/" from becoming empty.
  if (char* raw = SDL_GetPrefPath("Garrison", "garrison")) {
    std::string dir(raw);
    SDL_free(raw);
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir;
  }
  // Copied now because a later SDL call may replace the message.
  const std::string sdlError = SDL_GetError();
  fs::path dir;
  // A variable that is set but empty counts as unset. XDG_DATA_HOME=/data gives /data/garrison;
  // otherwise HOME=/home/u gives /home/u/.local/share/garrison.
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
