// A saved store in trouble: a damaged file gives back what can still be read, a store locked by another
// program neither freezes the game nor drops a write, and a folder the game cannot keep progress in (or
// that another copy of the game uses) is told to the player.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqliteHandle.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;
using testing::HasSubstr;

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StoreTroubleTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() / ("garrison-store-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir);
    // A parameterised test has a slash in its name, which makes this path two folders deep, so the
    // call that creates parents is needed.
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path file() const { return dir / Prefs::kFileName; }
  fs::path dir;
};

// The fixtures hold 81 entries: levelNNStars (ints), levelNNNote (texts) for NN 00..39, and volume 0.5.
struct DamagedStore {
  const char* fixture;
  // How many of the 81 entries (40 stars, 40 notes and the volume) must come back. With 61, the
  // damage has cost 20 of them.
  int recovered;
};

class DamagedStoreTest : public StoreTroubleTest, public testing::WithParamInterface<DamagedStore> {};

TEST_P(DamagedStoreTest, EveryReadableEntryIsSalvagedAndThePlayerToldOnce) {
  const fs::path fixture = fs::path(GARRISON_TEST_FIXTURES "/hostile/stores") / GetParam().fixture;
  fs::copy_file(fixture, file());
  // Read before the open, because opening moves this file away and puts a new store in its place.
  const std::string damagedBytes = readBytes(file());
  {
    engine::log::Capture log;
    auto prefs = Prefs::open(file());
    EXPECT_EQ(prefs->keyCount(), GetParam().recovered);
    EXPECT_EQ(prefs->notice(), "Your saved progress was damaged; " + std::to_string(GetParam().recovered) +
                                   " of 81 entries were recovered");
    EXPECT_EQ(log.count("not a readable store"), 1);
    // Values keep their types.
    EXPECT_EQ(prefs->getFloat("volume", -1), 0.5f);
    // Which entries survive depends on the damage, so these two are checked only if present. The
    // fallback of -1 is needed because the stored value is 0, which a plain getInt would also give
    // for a missing key.
    if (prefs->hasKey("level00Stars")) {
      EXPECT_EQ(prefs->getInt("level00Stars", -1), 0);
    }
    if (prefs->hasKey("level39Note")) {
      EXPECT_EQ(prefs->getString("level39Note"), std::string(60, 'n'));
    }
  }
  // The damaged file is kept aside untouched, and the next run has nothing to tell.
  bool keptAside = false;
  // Any file with the damaged mark may be the copy, so it is enough that one of them has the
  // original bytes. Files ending in ".salvage" are passed over.
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(".damaged-") != std::string::npos &&
        entry.path().extension() != ".salvage")
      keptAside = keptAside || readBytes(entry.path()) == damagedBytes;
  EXPECT_TRUE(keptAside);
  // The first store has closed by now. The same count with an empty notice shows that the salvaged
  // entries were written to the new file and that the message belongs to the run that did the
  // repair.
  auto again = Prefs::open(file());
  EXPECT_EQ(again->keyCount(), GetParam().recovered);
  EXPECT_EQ(again->notice(), "");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DamagedStoreTest,
                         testing::Values(DamagedStore{"header_byte.sqlite", 81}, DamagedStore{"read_version_byte.sqlite", 81},
                                         DamagedStore{"write_version_byte.sqlite", 81},
                                         DamagedStore{"leaf_byte.sqlite", 61}),
                         [](const testing::TestParamInfo<DamagedStore>& info) {
                           // GoogleTest refuses dots in test names, so the name is cut at the
                           // extension and its underscores are dropped: "header_byte.sqlite"
                           // becomes "headerbyte".
                           std::string name = info.param.fixture;
                           name = name.substr(0, name.find('.'));
                           std::erase(name, '_');
                           return name;
                         });

TEST_F(StoreTroubleTest, AStoreWhoseTreeLoopsBackIsSalvagedWithoutGoingRoundForEver) {
  // Found by the store fuzzer: damaged pages that lead the row scan back to rows it has read.
  fs::copy_file(fs::path(GARRISON_TEST_FIXTURES "/hostile/stores") / "looping_tree.sqlite", file());
  // That this call returns at all is part of the check, since a scan that followed the loop would
  // never end. Only the start of the notice is compared, so the number of entries saved is left
  // open.
  auto prefs = Prefs::open(file());
  EXPECT_THAT(prefs->notice(), HasSubstr("Your saved progress was damaged"));
  prefs->setInt("camera", 1);
  EXPECT_EQ(Prefs::open(file())->getInt("camera"), 1);
}

TEST_F(StoreTroubleTest, GarbageInPlaceOfAStoreIsToldAsProgressLost) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // open.
  std::ofstream(file()) << "volume=0.5\n";
  EXPECT_EQ(Prefs::open(file())->notice(), "Your saved progress was damaged and could not be recovered");
}

TEST_F(StoreTroubleTest, WritesWhileAnotherProgramHoldsTheLockAreQueuedNotLost) {
  auto prefs = Prefs::open(file());
  prefs->setInt("camera", 1);

  int code = SQLITE_OK;
  auto other = engine::sqlite::openConnection(file().string(), SQLITE_OPEN_READWRITE, code);
  // BEGIN IMMEDIATE takes the write lock at once, without changing anything, and holds it until
  // the COMMIT below. Writes from other connections are refused meanwhile.
  ASSERT_EQ(sqlite3_exec(other.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  engine::log::Capture log;
  for (int i = 0; i < 20; ++i) prefs->setInt("level" + std::to_string(i), i);
  prefs->deleteKey("camera");
  prefs->setString("name", "Vex");
  // 20 levels, one deletion and one name make 22 waiting changes. A deletion is queued like a
  // write, otherwise "camera" would come back later.
  EXPECT_EQ(prefs->pendingWrites(), 22);
  EXPECT_EQ(log.count("another program holds the file"), 1) << "one line per outage, not per write";
  // Reads see the queue at once.
  EXPECT_EQ(prefs->getInt("level7", -1), 7);
  EXPECT_FALSE(prefs->hasKey("camera"));
  // The stored entry and the queue are counted together: 1 + 20 levels - the deleted "camera" +
  // "name" = 21.
  EXPECT_EQ(prefs->keyCount(), 21);

  ASSERT_EQ(sqlite3_exec(other.get(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  other.reset();
  // The lock has to be released before this call, which then has to empty the queue into the file.
  prefs->flush();
  EXPECT_EQ(prefs->pendingWrites(), 0);
  // A second store on the same path has no share in the first one's queue, so it shows what really
  // reached the file.
  auto reopened = Prefs::open(file());
  EXPECT_EQ(reopened->getInt("level19", -1), 19);
  EXPECT_EQ(reopened->getString("name"), "Vex");
  EXPECT_FALSE(reopened->hasKey("camera"));
}

TEST_F(StoreTroubleTest, ASecondCopyOfTheGameReadsTheProgressButKeepsItsChangesToItself) {
  auto first = Prefs::openForPlay(dir);
  first->setInt("VexUnlockedLevel", 4);
  EXPECT_EQ(first->notice(), "");

  auto second = Prefs::openForPlay(dir);
  EXPECT_EQ(second->notice(), "Another copy of the game is using this data folder; progress made here will not be saved");
  EXPECT_EQ(second->getInt("VexUnlockedLevel"), 4);
  second->setInt("VexUnlockedLevel", 9);
  EXPECT_EQ(first->getInt("VexUnlockedLevel"), 4);

  // Once the first copy ends, the folder is free again.
  second.reset();
  first.reset();
  auto next = Prefs::openForPlay(dir);
  EXPECT_EQ(next->notice(), "");
  EXPECT_EQ(next->getInt("VexUnlockedLevel"), 4);
}

TEST_F(StoreTroubleTest, AStoreThatCannotBeWrittenIsToldAndTheRunKeepsItsProgressInMemory) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*make)(const fs::path& dataDir);
  };
  const Case cases[] = {
      {"a folder in place of the file", [](const fs::path& d) { fs::create_directories(d / Prefs::kFileName); }},
      {"a link to nowhere", [](const fs::path& d) { fs::create_symlink(d / "gone" / "store.sqlite", d / Prefs::kFileName); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dataDir = dir / c.what;
    fs::create_directories(dataDir);
    c.make(dataDir);
    auto prefs = Prefs::openForPlay(dataDir);
    // Both obstacles must lead to the same message and not to an exception. The link fails because
    // its target's folder "gone" does not exist, so no file can be created through it.
    EXPECT_EQ(prefs->notice(), "Your progress cannot be saved: the saved-progress file cannot be written");
    prefs->setInt("camera", 2);
    EXPECT_EQ(prefs->getInt("camera"), 2);
  }
}

TEST_F(StoreTroubleTest, AReadOnlyStoreIsReadAndToldAsUnwritable) {
  // Permission bits do not hold root back, so the store would stay writable and the expected
  // notice would not appear.
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  // The value has to be written and the store closed before the file becomes read-only. The folder
  // keeps its permissions, so TearDown can still delete the file.
  Prefs::open(file())->setInt("VexUnlockedLevel", 3);
  fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  auto prefs = Prefs::openForPlay(dir);
  EXPECT_EQ(prefs->notice(), "Your progress cannot be saved: the saved-progress file cannot be written");
  EXPECT_EQ(prefs->getInt("VexUnlockedLevel"), 3);
}

}  // namespace
