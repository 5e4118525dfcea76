// A saved store file from the outside (a damaged disk, a hand-edited file): opening it gives a usable
// store every time (salvaging what it can), which reads, writes and reopens; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace {
namespace fs = std::filesystem;

const fs::path& folder() {
  static const fs::path dir = [] {
    engine::log::setMinimumLevel(engine::log::Level::Off);
    // Memory-backed when there is such a folder: the store syncs every write, which a disk makes slow.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path dir = base / ("garrison-fuzz-store-" + std::to_string(::getpid()));
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(folder(), ignored);
    });
    return dir;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = folder();
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / engine::Prefs::kFileName;
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    auto prefs = engine::Prefs::open(file);
    const int before = prefs->keyCount();
    prefs->getInt("VexUnlockedLevel");
    prefs->getString("name");
    prefs->setInt("fuzz", 1);
    if (prefs->getInt("fuzz") != 1 || prefs->keyCount() < 1 || before < 0) std::abort();
    prefs->flush();
  }
  // What was written is there on the next run.
  if (engine::Prefs::open(file)->getInt("fuzz") != 1) std::abort();
  return 0;
}
