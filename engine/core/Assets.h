#pragma once
// Assets by path under the assets folder: level data, templates, materials, pictures, sounds, texts.
// Each asset type registers a loader once; loaded assets are cached by type and path.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

/// An asset that cannot be had: the message names the path and what is wrong.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Assets;

/// A text file under the assets folder (documents, CSV tables, ...).
struct TextAsset {
  std::string path;
  std::string text;
};

class Assets {
 public:
  using Loader = std::function<std::shared_ptr<const void>(Assets&, const std::string& path)>;

  explicit Assets(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  /// The folder the game ships its assets in (beside the executable, or the source tree's).
  static std::filesystem::path defaultRoot();

  /// Checks that `path` is a relative path that stays inside the assets folder, and returns it cleaned
  /// ("a/./b" → "a/b"). Throws AssetError for absolute paths, "..", empty parts or backslashes.
  static std::string checkPath(std::string_view path);
  /// Full file path of an asset path; throws AssetError as checkPath does.
  std::filesystem::path resolve(std::string_view path) const;
  bool exists(std::string_view path) const;
  /// Whole file as text; throws AssetError when missing or unreadable.
  std::string readText(std::string_view path) const;

  template <class A>
  std::shared_ptr<const A> load(std::string_view path) {
    return std::static_pointer_cast<const A>(load(typeid(A), path));
  }
  std::shared_ptr<const void> load(const std::type_info& type, std::string_view path);
  /// Paths of the assets of `type` loaded so far (still in the cache), sorted.
  std::vector<std::string> cachedPaths(const std::type_info& type) const;
  /// Drops cached assets (the next load reads the file again).
  void clearCache() { cache_.clear(); }

  /// Makes `A` loadable by path; done once per type at start-up.
  template <class A>
  static void registerLoader(std::function<std::shared_ptr<const A>(Assets&, const std::string& path)> fn) {
    registerLoader(typeid(A), [fn](Assets& a, const std::string& p) -> std::shared_ptr<const void> { return fn(a, p); });
  }
  static void registerLoader(const std::type_info& type, Loader loader);

 private:
  std::filesystem::path root_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache_;
};

}  // namespace engine
