/*
 * Checks what Prefs promises its callers: typed reads with fallbacks, replacement, deletion,
 * persistence, and recovery from files that are not stores. Checks that do not depend on the disk
 * go through forEachStore, so a store in memory and a store file must behave alike; tests about
 * persistence let one store close and then open the same path again. RawStore looks at or damages
 * the file over a second SQLite connection, and log::Capture records what was logged while it is
 * alive. Each test works in its own temporary folder, emptied before it starts and deleted after
 * it.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/SqliteHandle.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

// Replaces the whole file with exactly these bytes. Binary mode keeps line ends and NULs as given,
// and the stream closes on return, so an open that follows sees the complete content.
void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, because an iterator over an unopened
// stream already equals the end iterator.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Runs statements on a store file with its own connection, as another program would.
class RawStore {
 public:
  explicit RawStore(const fs::path& file) {
    int code = SQLITE_OK;
    // The create flag matters for the unusable-table case below, which points a RawStore at a path
    // where no file exists yet.
    db_ = engine::sqlite::openConnection(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, code);
    EXPECT_EQ(code, SQLITE_OK) << file;
  }
  void exec(const std::string& sql) {
    EXPECT_EQ(sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_.get());
  }
  /// Every row's first column as text.
  std::vector<std::string> column(const std::string& sql) {
    int code = SQLITE_OK;
    auto statement = engine::sqlite::prepare(db_.get(), sql, code);
    EXPECT_EQ(code, SQLITE_OK) << sqlite3_errmsg(db_.get());
    std::vector<std::string> rows;
    // An empty statement means the preparation failed, which the check above has already reported;
    // the loop is then skipped and no rows come back.
    while (statement && sqlite3_step(statement.get()) == SQLITE_ROW) {
      rows.push_back(engine::sqlite::columnText(statement.get(), 0));
    }
    return rows;
  }

 private:
  engine::sqlite::Connection db_;
};

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name together keep test programs running side by side out of
    // each other's folders. The folder is still cleared first, since an earlier run that stopped
    // midway may have left one of the same name.
    dir_ = fs::temp_directory_path() / ("garrison-prefs-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path file() const { return dir_ / Prefs::kFileName; }

  /// Runs `check` on a fresh store in memory and on a fresh store file.
  void forEachStore(const std::function<void(Prefs&)>& check) {
    {
      SCOPED_TRACE("store in memory");
      check(*Prefs::inMemory());
    }
    {
      SCOPED_TRACE("store file");
      // The counter gives each call a new file name, so a test can call forEachStore repeatedly
      // and still start empty. The opened store is a temporary that lives until `check` returns,
      // and is then closed.
      check(*Prefs::open(dir_ / ("each-" + std::to_string(++stores_) + ".sqlite")));
    }
  }

  /// Names of the moved-aside copies of the store file (journal files left out).
  std::vector<fs::path> damagedCopies() const {
    // The whole name has to match: eight digits, six digits and possibly a number, as in
    // "damaged-12345678-123456-2". A journal file ends in "-wal" or "-shm" after that, so it does
    // not match.
    static const std::regex name(R"(garrison-settings\.sqlite\.damaged-\d{8}-\d{6}(-\d+)?)");
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
    }
    return found;
  }

  fs::path dir_;
  int stores_ = 0;
};

TEST_F(PrefsTest, AbsentKeyReadsZeroOrTheCallersAbsentValue) {
  forEachStore([](Prefs& prefs) {
    EXPECT_EQ(prefs.getInt("camera"), 0);
    EXPECT_EQ(prefs.getFloat("volume"), 0.0f);
    EXPECT_EQ(prefs.getString("VexUnlockedLevel"), "");
    EXPECT_EQ(prefs.getInt("camera", 7), 7);
    EXPECT_EQ(prefs.getFloat("volume", 2.5f), 2.5f);
    EXPECT_EQ(prefs.getString("VexUnlockedLevel", "1"), "1");
    // Asked after the reads with fallbacks, this also shows that handing in an absent value does
    // not store it.
    EXPECT_FALSE(prefs.hasKey("camera"));
    EXPECT_EQ(prefs.keyCount(), 0);
  });
}

TEST_F(PrefsTest, KeyReadAsAnotherTypeReadsAbsent) {
  // An empty optional means the getter of that type has to return the fallback. For the whole
  // float, getInt must give -99 and not 3, although 3.0 would convert without loss.
  struct Case {
    const char* what;
    std::function<void(Prefs&)> write;
    std::optional<int> asInt;
    std::optional<float> asFloat;
    std::optional<std::string> asString;
  };
  const std::vector<Case> cases{
      {"int", [](Prefs& p) { p.setInt("k", 12); }, 12, {}, {}},
      {"whole float", [](Prefs& p) { p.setFloat("k", 3.0f); }, {}, 3.0f, {}},
      {"number as text", [](Prefs& p) { p.setString("k", "12"); }, {}, {}, "12"},
      {"decimal as text", [](Prefs& p) { p.setString("k", "3.5"); }, {}, {}, "3.5"},
  };
  forEachStore([&](Prefs& prefs) {
    // The cases share the key "k" within one store, so each write also replaces a value that the
    // case before it left with another type.
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      c.write(prefs);
      // The fallbacks differ from every stored value, so a silently converted value cannot pass
      // for an absent one.
      EXPECT_EQ(prefs.getInt("k", -99), c.asInt.value_or(-99));
      EXPECT_EQ(prefs.getFloat("k", -9.5f), c.asFloat.value_or(-9.5f));
      EXPECT_EQ(prefs.getString("k", "absent"), c.asString.value_or("absent"));
      EXPECT_TRUE(prefs.hasKey("k"));
    }
  });
}

TEST_F(PrefsTest, WritingAKeyAgainReplacesItsValueAndType) {
  forEachStore([](Prefs& prefs) {
    prefs.setInt("k", 5);
    prefs.setInt("k", 6);
    EXPECT_EQ(prefs.getInt("k"), 6);
    prefs.setString("k", "six");
    EXPECT_EQ(prefs.getInt("k", -1), -1);
    EXPECT_EQ(prefs.getString("k"), "six");
    prefs.setFloat("k", 0.5f);
    EXPECT_EQ(prefs.getString("k", "absent"), "absent");
    EXPECT_EQ(prefs.getFloat("k"), 0.5f);
    // Four writes to one key, across three types, must leave a single entry and not one per type.
    EXPECT_EQ(prefs.keyCount(), 1);
  });
}

TEST_F(PrefsTest, KeysAreCaseSensitive) {
  forEachStore([](Prefs& prefs) {
    prefs.setInt("Vsync", 1);
    prefs.setInt("vsync", 2);
    EXPECT_EQ(prefs.getInt("Vsync"), 1);
    EXPECT_EQ(prefs.getInt("vsync"), 2);
    EXPECT_FALSE(prefs.hasKey("VSYNC"));
  });
}

TEST_F(PrefsTest, DeletedKeysReadAbsentAndTheStoreStaysUsable) {
  forEachStore([](Prefs& prefs) {
    engine::log::Capture log;
    prefs.setInt("a", 1);
    prefs.setString("b", "two");
    prefs.deleteKey("a");
    // Deleting a key that does not exist is no error: the log has to be empty at the end, and the
    // count below drops only for "a".
    prefs.deleteKey("never written");
    EXPECT_FALSE(prefs.hasKey("a"));
    EXPECT_EQ(prefs.getInt("a", -1), -1);
    EXPECT_EQ(prefs.getString("b"), "two");
    EXPECT_EQ(prefs.keyCount(), 1);

    prefs.setFloat("c", 3.0f);
    prefs.deleteAll();
    EXPECT_EQ(prefs.keyCount(), 0);
    EXPECT_FALSE(prefs.hasKey("b"));
    EXPECT_FALSE(prefs.hasKey("c"));
    prefs.setInt("a", 4);
    EXPECT_EQ(prefs.getInt("a"), 4);
    EXPECT_TRUE(log.lines().empty());
  });
}

TEST_F(PrefsTest, SqlLookingKeysArePlainKeys) {
  // Pasted into a statement, this text would close the quoted literal and start a statement of its
  // own. It can only read back unchanged if keys and values are handled as data.
  const std::string injection = "x'); DROP TABLE prefs;--";
  forEachStore([&](Prefs& prefs) {
    prefs.setInt("plain", 1);
    prefs.setString(injection, "a'); DELETE FROM prefs;--");
    EXPECT_EQ(prefs.getString(injection), "a'); DELETE FROM prefs;--");
    // Spliced into a condition, the first key would match every row; the second would do so if
    // keys were compared as patterns. Both must be reported as missing.
    EXPECT_FALSE(prefs.hasKey("a' OR '1'='1"));
    EXPECT_FALSE(prefs.hasKey("%"));
    EXPECT_EQ(prefs.getInt("plain"), 1);
    EXPECT_EQ(prefs.keyCount(), 2);
    prefs.deleteKey(injection);
    EXPECT_EQ(prefs.keyCount(), 1);
  });
}

TEST_F(PrefsTest, TextAndNumbersComeBackUnchangedAfterReopening) {
  // The length of 10 is given for the text with a NUL (3 + 1 + 6 characters), because building it
  // from the bare literal would stop at the NUL and leave "nul".
  const std::vector<std::string> texts{
      "", "3", "守军已撤退，基地失守", "Ünïcödé ✓ 🎖", "line\nbreak\ttab", std::string("nul\0inside", 10),
      std::string(100000, 'x'),
  };
  const std::vector<float> floats{0.1f, -0.0f, 1e-30f, std::numeric_limits<float>::max(),
                                  std::numeric_limits<float>::infinity()};
  const std::vector<int> ints{0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  {
    // The inner scope closes this store before the second open, so the values read below come from
    // the file and not from a live object.
    auto prefs = Prefs::open(file());
    for (std::size_t i = 0; i < texts.size(); ++i) prefs->setString("text" + std::to_string(i), texts[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) prefs->setFloat("float" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < ints.size(); ++i) prefs->setInt("int" + std::to_string(i), ints[i]);
  }
  // Capturing starts before the second open, so a complaint about a healthy file would be noticed.
  engine::log::Capture log;
  auto prefs = Prefs::open(file());
  EXPECT_TRUE(log.lines().empty());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE("text " + std::to_string(i));
    EXPECT_TRUE(prefs->hasKey("text" + std::to_string(i)));
    // With "absent" as the fallback, the stored empty text can be told from a key that was lost.
    EXPECT_EQ(prefs->getString("text" + std::to_string(i), "absent"), texts[i]);
  }
  for (std::size_t i = 0; i < floats.size(); ++i) {
    const float read = prefs->getFloat("float" + std::to_string(i), 42.0f);
    EXPECT_EQ(read, floats[i]) << "float " << i;
    // Negative zero compares equal to zero, so the equality check alone would miss a lost sign.
    EXPECT_EQ(std::signbit(read), std::signbit(floats[i])) << "float " << i;
  }
  for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(prefs->getInt("int" + std::to_string(i), 42), ints[i]);
}

TEST_F(PrefsTest, ValuesAreKeptWithTheirOwnSqlType) {
  {
    auto prefs = Prefs::open(file());
    prefs->setInt("int", 2);
    prefs->setFloat("float", 2.0f);
    prefs->setString("text", "2");
  }
  RawStore raw(file());
  // The same number is written in three forms, and typeof reports how SQLite holds each. A column
  // that converted its values would make some of these types agree.
  EXPECT_EQ(raw.column("SELECT key || '=' || typeof(value) FROM prefs ORDER BY key"),
            (std::vector<std::string>{"float=real", "int=integer", "text=text"}));
}

TEST_F(PrefsTest, NotANumberIsRefusedAndTheOldValueKept) {
  forEachStore([](Prefs& prefs) {
    engine::log::Capture log;
    prefs.setFloat("ambientLight", 1.5f);
    // SQLite turns a bound NaN into NULL, so the value has to be refused before it reaches the
    // table. The earlier 1.5 stays, and the key appears in the log once, for the refused write.
    prefs.setFloat("ambientLight", std::nanf(""));
    EXPECT_EQ(prefs.getFloat("ambientLight"), 1.5f);
    EXPECT_EQ(log.count("\"ambientLight\""), 1);
  });
}

TEST_F(PrefsTest, FlushPutsEverythingIntoTheMainFile) {
  auto prefs = Prefs::open(file());
  prefs->setString("VexUnlockedLevel", "4");
  prefs->setFloat("volume", 0.25f);
  prefs->flush();

  const fs::path wal = dir_ / (std::string(Prefs::kFileName) + "-wal");
  // The store is still open here. Anything left in the write-ahead log would be missing from a
  // copy of the main file alone, so that log must be absent or empty after flush.
  EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0);
  // The copy has a name of its own, so SQLite finds no journal beside it and can use only what the
  // main file holds.
  const fs::path copy = dir_ / "main-file-only.sqlite";
  fs::copy_file(file(), copy);
  auto copied = Prefs::open(copy);
  EXPECT_EQ(copied->getString("VexUnlockedLevel"), "4");
  EXPECT_EQ(copied->getFloat("volume"), 0.25f);
}

TEST_F(PrefsTest, FileThatIsNotAStoreIsMovedAsideAndAnEmptyStoreStarts) {
  // Builds a store at a scratch path, returns its raw bytes and deletes it with its journal files,
  // so the next call starts from nothing. `make` has to close its store before it returns, because
  // the bytes are read straight afterwards.
  const auto storeBytes = [this](const std::function<void(const fs::path&)>& make) {
    const fs::path scratch = dir_ / "scratch.sqlite";
    make(scratch);
    std::string bytes = readBytes(scratch);
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(scratch.string() + suffix);
    return bytes;
  };
  std::string garbage(8192, '\0');
  // A fixed pattern, equal on every run: the first values are 13, 151 and 38.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
  // 400 values of 200 characters are at least 80,000 bytes, so the file spans several pages and
  // cutting it in half removes whole ones while the header survives.
  std::string cutShort = storeBytes([](const fs::path& f) {
    auto prefs = Prefs::open(f);
    for (int i = 0; i < 400; ++i) prefs->setString("key" + std::to_string(i), std::string(200, 'v'));
  });
  cutShort.resize(cutShort.size() / 2);

  struct Case {
    const char* what;
    std::string bytes;
  };
  // The cases go from bytes that are no database at all to a valid database whose prefs table has
  // the wrong columns. The header text is given its length of 16 so that its closing NUL is kept.
  const std::vector<Case> cases{
      {"garbage bytes", garbage},
      {"a text file", "volume=0.5\ncamera=1\n"},
      {"store header then garbage", std::string("SQLite format 3\0", 16) + garbage},
      {"store cut short", cutShort},
      {"store whose prefs table is unusable",
       storeBytes([](const fs::path& f) {
         RawStore(f).exec("CREATE TABLE prefs (a, b); INSERT INTO prefs VALUES (1, 2)");
       })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(file(), c.bytes);
    {
      engine::log::Capture log;
      auto prefs = Prefs::open(file());
      EXPECT_EQ(prefs->keyCount(), 0);
      prefs->setInt("camera", 1);
      EXPECT_EQ(prefs->getInt("camera"), 1);

      const auto copies = damagedCopies();
      // An assertion and not an expectation, because copies[0] is used right after it.
      ASSERT_EQ(copies.size(), 1u);
      // Compared inside EXPECT_TRUE, so a mismatch prints the short message and not thousands of
      // binary bytes.
      EXPECT_TRUE(readBytes(copies[0]) == c.bytes) << "the moved file differs from the original";
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_NE(log.lines()[0].find(file().string()), std::string::npos) << log.lines()[0];
      EXPECT_NE(log.lines()[0].find(copies[0].string()), std::string::npos) << log.lines()[0];
      // The moved file is deleted so that the next case again finds exactly one copy.
      fs::remove(copies[0]);
    }
    engine::log::Capture log;
    // The replacement store was closed at the end of the scope above. Opening it once more must
    // find the entry and log nothing, which shows that the recovery left a healthy file.
    EXPECT_EQ(Prefs::open(file())->getInt("camera"), 1);
    EXPECT_TRUE(log.lines().empty());
    fs::remove(file());
  }
}

TEST_F(PrefsTest, EarlierDamagedCopiesAreNeverOverwritten) {
  std::set<std::string> written;
  for (const char* bytes : {"first damaged file", "second damaged file", "third damaged file"}) {
    writeBytes(file(), bytes);
    written.insert(bytes);
    // The returned store is dropped at once, and the next round writes damaged bytes over the
    // fresh file it left behind.
    Prefs::open(file());
  }
  std::set<std::string> kept;
  for (const auto& copy : damagedCopies()) kept.insert(readBytes(copy));
  // The contents are compared, not the names. Had a later copy replaced an earlier one, `kept`
  // would hold fewer than three texts. The opens may follow each other within one second, so a
  // time stamp alone would not keep the names apart.
  EXPECT_EQ(kept, written);
}

TEST_F(PrefsTest, JournalFilesMoveWithTheDamagedStore) {
  const std::string wal = file().string() + "-wal";
  writeBytes(file(), "not a store");
  // SQLite looks for a journal under the store's name plus "-wal". Left in place, this one would
  // sit beside the new store, which it does not belong to.
  writeBytes(wal, "journal of a store that is gone");
  auto prefs = Prefs::open(file());
  prefs->setInt("camera", 1);

  const auto copies = damagedCopies();
  ASSERT_EQ(copies.size(), 1u);
  // The journal takes the copy's name plus the same suffix, so the two still form a pair.
  // damagedCopies does not count it, hence the single copy above.
  EXPECT_EQ(readBytes(copies[0].string() + "-wal"), "journal of a store that is gone");
  EXPECT_EQ(prefs->getInt("camera"), 1);
}

TEST_F(PrefsTest, OpenMakesMissingFolders) {
  const fs::path nested = dir_ / "a" / "b" / Prefs::kFileName;
  // The temporary store closes at the end of the statement, so the next line reads from disk.
  Prefs::open(nested)->setInt("camera", 1);
  EXPECT_EQ(Prefs::open(nested)->getInt("camera"), 1);
}

TEST_F(PrefsTest, OpenThrowsWhenNoStoreCanBeMadeAtThePath) {
  // Two ways to make a path unusable: a plain file where the parent folder should be, and a folder
  // where the store file should be.
  writeBytes(dir_ / "blocker", "a file where a folder should be");
  fs::create_directories(dir_ / "folder.sqlite");
  for (const fs::path& path : {dir_ / "blocker" / Prefs::kFileName, dir_ / "folder.sqlite"}) {
    SCOPED_TRACE(path.string());
    try {
      Prefs::open(path);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
  }
  // A folder at the store's path is not treated as a damaged store: it stays where it is and
  // nothing is moved aside.
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.sqlite"));
  EXPECT_TRUE(damagedCopies().empty());
}

TEST_F(PrefsTest, FailedWritesAndReadsAreLoggedWithTheKey) {
  auto prefs = Prefs::open(file());
  prefs->setInt("camera", 1);
  // The table disappears through a second connection while `prefs` is open, so the write and the
  // read that follow both fail. The read then gives the caller's fallback, and neither call
  // throws.
  RawStore(file()).exec("DROP TABLE prefs");

  engine::log::Capture log;
  prefs->setInt("volume", 3);
  EXPECT_EQ(prefs->getInt("camera", -1), -1);
  EXPECT_EQ(log.count("\"volume\""), 1);
  EXPECT_EQ(log.count("\"camera\""), 1);
}

TEST_F(PrefsTest, InMemoryStoresShareNothing) {
  // Both stores are alive at the same time, so a database shared between them would show the first
  // one's key in the second.
  auto first = Prefs::inMemory();
  auto second = Prefs::inMemory();
  first->setInt("camera", 1);
  EXPECT_FALSE(second->hasKey("camera"));
}

TEST_F(PrefsTest, DefaultDataDirIsMadeInTheUsersDataFolder) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // The value is copied into a string because the pointer from getenv may no longer be valid once
  // setenv changes the variable.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  const fs::path home = dir_ / "data-home";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  const fs::path dataDir = Prefs::defaultDataDir();
  // The variable is put back before the checks. One that was not set is removed again and not left
  // empty, because later code could tell the two apart.
  if (saved) {
    setenv("XDG_DATA_HOME", saved->c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_TRUE(fs::is_directory(dataDir)) << dataDir;
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // the path begins with `home`.
  EXPECT_EQ(dataDir.string().rfind(home.string(), 0), 0u) << dataDir;
  EXPECT_NE(dataDir.string().find("garrison"), std::string::npos) << dataDir;
}

}  // namespace
