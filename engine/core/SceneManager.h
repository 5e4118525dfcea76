#pragma once
// Scenes by name or build index, loaded at once (at the end of the frame) or over several frames with a
// progress value. The build list, assets/scenes/build.json, names the scenes in index order:
//   {"scenes": ["start", "menu", ...]}   — scene "name" is the file assets/scenes/name.json.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;

struct SceneInfo {
  std::string name;
  /// Place in the build list; -1 for a scene loaded from a file outside it.
  int buildIndex = -1;
};

/// A scene loading over several frames. Progress goes from 0 to 0.9 while the scene is read and built,
/// then to 1 when it replaces the running scene (held at 0.9 while allowSceneActivation is false).
class AsyncLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  /// True when the scene could not be read; the running scene stays.
  bool failed() const { return failed_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  float progress_ = 0.0f;
  bool done_ = false;
  bool failed_ = false;
  int stage_ = 0;
  SceneInfo target;
  std::shared_ptr<void> built;
};

class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();

  /// Reads the build list of the world's assets folder; a missing file leaves it empty.
  /// Throws AssetError / LevelDataError on a malformed list.
  void loadBuildList();
  const std::vector<std::string>& buildList() const { return buildList_; }
  int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
  /// Index of a scene in the build list, or -1.
  int buildIndexOf(std::string_view name) const;
  /// Asset path of a scene's file.
  static std::string scenePath(std::string_view name);

  /// Replaces the running scene at the end of this frame. A name or index not in the build list logs an
  /// error, changes nothing and returns false.
  bool loadScene(std::string_view name);
  bool loadScene(int buildIndex);
  /// Starts loading over the next frames; nullptr (and an error in the log) for an unknown scene.
  std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
  /// Replaces the running scene now (start-up and tests). Throws LevelDataError / AssetError; on an error
  /// the running scene stays as it was.
  void loadNow(std::string_view name);
  /// Loads a scene file that need not be in the build list (tests, tools). Throws as loadNow.
  void loadFileNow(std::string_view assetPath, std::string sceneName);
  /// Puts detached objects (parents before children) in place now as the running scene, as a load does:
  /// for a scene read with LevelLoader and then added to in code (benchmarks, tools).
  void activateBuilt(std::string sceneName, std::vector<std::unique_ptr<GameObject>> nodes);

  const SceneInfo& activeScene() const { return active_; }

  /// Called as a scene is put in place: the old scene is gone, the new one's objects are not yet made
  /// (nothing of the new scene has drawn a random number or read the clock).
  int addSceneActivatingListener(std::function<void(const SceneInfo&)> fn);
  /// Called after every scene load, once the new scene's objects have woken.
  int addSceneLoadedListener(std::function<void(const SceneInfo&)> fn);
  /// Removes a listener of either kind.
  void removeSceneLoadedListener(int id);

  /// Checks run by --check-assets on every scene of the build list after it is built; each returns the
  /// problems found (empty when none), each naming the scene and what is wrong.
  using SceneCheck = std::function<std::vector<std::string>(const std::string& sceneName, World& world)>;
  static void addSceneCheck(SceneCheck check);
  static const std::vector<SceneCheck>& sceneChecks();

  /// Carries out requested loads; the world calls it at the end of each frame.
  void endOfFrame();

 private:
  bool resolve(std::string_view name, SceneInfo& out) const;
  bool resolve(int index, SceneInfo& out) const;
  void activate(const SceneInfo& info, std::shared_ptr<void> built);

  World& world_;
  std::vector<std::string> buildList_;
  SceneInfo active_;
  std::unique_ptr<SceneInfo> requested_;
  std::vector<std::shared_ptr<AsyncLoad>> async_;
  std::vector<std::pair<int, std::function<void(const SceneInfo&)>>> listeners_;
  std::vector<std::pair<int, std::function<void(const SceneInfo&)>>> activatingListeners_;
  int nextListener_ = 1;
};

}  // namespace engine
