// Level data from the outside: the bytes are a scene file and a template file at once. Either is refused
// with a LevelDataError or AssetError, or builds; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Assets.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/LevelLoader.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace {

namespace fs = std::filesystem;

// An assets folder of its own: the input goes to scenes/fuzz.json and templates/fuzz.json, beside a
// well-formed template the input may name.
const fs::path& folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("garrison-fuzz-level-" + std::to_string(::getpid()));
    fs::create_directories(d / "scenes");
    fs::create_directories(d / "templates");
    std::ofstream(d / "templates" / "probe.json")
        << R"({"object": {"name": "T", "components": [{"type": "Probe", "count": 1}],
               "children": [{"name": "Child", "components": [{"type": "Probe", "buddy": "T"}]}]}})";
    engine::log::setMinimumLevel(engine::log::Level::Off);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(folder(), ignored);
    });
    return d;
  }();
  return dir;
}

void write(const fs::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

template <class Build>
void expectOnlyLevelDataErrors(Build build) {
  try {
    build();
  } catch (const engine::LevelDataError&) {
  } catch (const engine::AssetError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = folder();
  write(dir / "scenes" / "fuzz.json", data, size);
  write(dir / "templates" / "fuzz.json", data, size);
  {
    engine::Assets assets(dir);
    engine::LevelLoader loader(assets, engine::TypeRegistry::global());
    expectOnlyLevelDataErrors([&] { loader.buildScene("scenes/fuzz.json"); });
  }
  {
    engine::Assets assets(dir);
    engine::LevelLoader loader(assets, engine::TypeRegistry::global());
    expectOnlyLevelDataErrors([&] { loader.buildTemplate("templates/fuzz.json"); });
  }
  return 0;
}
