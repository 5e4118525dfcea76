/*
 * Turns asset paths into files and into typed objects that are shared through a cache. A load
 * cleans the path, looks for it in the cache under its type, and only on a miss runs the loader
 * registered for that type and stores the result. The loaders sit in one table for the whole
 * process, while each Assets object has its own root and cache. A type's loader must therefore be
 * registered before its first load.
 */
#include "engine/core/Assets.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace engine {

namespace {
// The table is built on first use, so registrations made by static objects in other source files
// work whatever order those objects are constructed in.
std::map<std::type_index, Assets::Loader>& loaders() {
  static std::map<std::type_index, Assets::Loader> table;
  return table;
}

struct TextLoaderRegistration {
  TextLoaderRegistration() {
    Assets::registerLoader<TextAsset>([](Assets& assets, const std::string& path) {
      return std::make_shared<const TextAsset>(TextAsset{path, assets.readText(path)});
    });
  }
};
const TextLoaderRegistration textLoader;
}  // namespace

Assets::Assets(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path Assets::defaultRoot() {
  // An installed game keeps assets beside the executable; a build tree uses the source tree's.
  std::error_code ec;
  // With an error code instead of an exception, a failed read of the link simply falls through to
  // the source tree's folder.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto beside = exe.parent_path() / "assets";
    if (std::filesystem::exists(beside / "scenes" / "build.json", ec)) return beside;
  }
  return GARRISON_SOURCE_ASSETS;
}

std::string Assets::checkPath(std::string_view path) {
  const std::string original(path);
  if (path.empty()) throw AssetError("empty asset path");
  if (path.front() == '/' || path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos)
    throw AssetError("asset path \"" + original + "\" must be relative to the assets folder");
  std::string cleaned;
  // Takes one part per turn. "maps/./one/" gives "maps", ".", "one" and ends as "maps/one", since
  // a trailing slash leaves nothing to read; "a//b" meets an empty part before a slash and throws.
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (part.empty() && slash != std::string_view::npos)
      throw AssetError("asset path \"" + original + "\" has an empty part");
    if (part == "..") throw AssetError("asset path \"" + original + "\" leaves the assets folder");
    if (!part.empty() && part != ".") {
      if (!cleaned.empty()) cleaned += '/';
      cleaned += part;
    }
    // Must come before the next line: npos + 1 wraps to 0, so nothing would be removed and the
    // loop would not end.
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  if (cleaned.empty()) throw AssetError("asset path \"" + original + "\" names no file");
  return cleaned;
}

std::filesystem::path Assets::resolve(std::string_view path) const { return root_ / checkPath(path); }

bool Assets::exists(std::string_view path) const {
  std::error_code ec;
  try {
    return std::filesystem::is_regular_file(resolve(path), ec);
  } catch (const AssetError&) {
    return false;
  }
}

std::string Assets::readText(std::string_view path) const {
  const auto full = resolve(path);
  std::ifstream in(full, std::ios::binary);
  if (!in) throw AssetError("asset \"" + std::string(path) + "\" not found (looked in " + full.string() + ")");
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::shared_ptr<const void> Assets::load(const std::type_info& type, std::string_view path) {
  const std::string cleaned = checkPath(path);
  // Keyed by the cleaned path, so "a/./b" and "a/b" share one asset; the same path under another
  // type is a separate entry.
  const auto key = std::make_pair(std::type_index(type), cleaned);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  auto loader = loaders().find(std::type_index(type));
  if (loader == loaders().end()) throw AssetError("no loader for the asset type of \"" + cleaned + "\"");
  auto asset = loader->second(*this, cleaned);
  // Reached only when the loader did not throw, so a failed load leaves no entry and the next
  // request tries again.
  cache_[key] = asset;
  return asset;
}

std::vector<std::string> Assets::cachedPaths(const std::type_info& type) const {
  std::vector<std::string> paths;
  // The map orders its keys by type and then by path, which is what makes the result sorted.
  for (const auto& [key, asset] : cache_)
    if (key.first == std::type_index(type)) paths.push_back(key.second);
  return paths;
}

void Assets::registerLoader(const std::type_info& type, Loader loader) {
  // A second registration for the same type replaces the first.
  loaders()[std::type_index(type)] = std::move(loader);
}

}  // namespace engine
