/*
 * Scene changes are split into a request and a later swap. The load calls check the target against
 * the build list and only record it; endOfFrame then builds the objects and hands them to
 * activate, which replaces the running scene. The immediate loads go straight to activate.
 * Building comes before activation on each of these paths, so a scene file that fails to build
 * leaves the running scene in place. loadBuildList must have run before scenes can be requested by
 * name or index.
 */
#include "engine/core/SceneManager.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/JsonText.h"
#include "engine/core/LevelLoader.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

namespace {
using Nodes = std::vector<std::unique_ptr<GameObject>>;
constexpr const char* kBuildList = "scenes/build.json";

// A function-local static is constructed on first call, so a check can be registered even during
// static initialisation.
std::vector<SceneManager::SceneCheck>& checks() {
  static std::vector<SceneManager::SceneCheck> list;
  return list;
}
}  // namespace

SceneManager::SceneManager(World& world) : world_(world) {}
SceneManager::~SceneManager() = default;

void SceneManager::loadBuildList() {
  buildList_.clear();
  // Without its build list a folder holds no game: say so, rather than run or check nothing.
  std::error_code ec;
  const auto& root = world_.assets().root();
  // The error_code overload reports a failed lookup as false instead of throwing, so that case
  // ends in the same message.
  if (!std::filesystem::is_directory(root, ec))
    throw LevelDataError("the assets folder " + root.string() + " does not exist or is not a folder");
  if (!world_.assets().exists(kBuildList))
    throw LevelDataError(std::string(kBuildList) + ": the build list is missing (looked in " + root.string() + ")");
  nlohmann::json doc;
  // Reading and parsing errors derived from runtime_error are turned into LevelDataError, giving
  // callers one type for a bad list.
  try {
    doc = parseJsonText(world_.assets().readText(kBuildList), kBuildList);
  } catch (const std::runtime_error& e) {
    throw LevelDataError(e.what());
  }
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
    throw LevelDataError(std::string(kBuildList) + ": needs a \"scenes\" array of scene names");
  // Unknown keys are refused, so a misspelt key is reported instead of being silently ignored.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "scenes") throw LevelDataError(std::string(kBuildList) + ": unknown key \"" + it.key() + "\"");
  for (std::size_t i = 0; i < doc["scenes"].size(); ++i) {
    const auto& entry = doc["scenes"][i];
    if (!entry.is_string() || entry.get<std::string>().empty())
      throw LevelDataError(std::string(kBuildList) + ": entry " + std::to_string(i) + " is not a scene name");
    const std::string name = entry.get<std::string>();
    Assets::checkPath(scenePath(name));
    // Lookup by name returns the first match, so a second entry of the same name could never be
    // found by name. Only earlier entries are in the list at this point: for ["a", "b", "a"] the
    // third entry finds index 0 and throws.
    if (buildIndexOf(name) >= 0)
      throw LevelDataError(std::string(kBuildList) + ": scene \"" + name + "\" is listed twice");
    buildList_.push_back(name);
  }
}

int SceneManager::buildIndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::scenePath(std::string_view name) { return "scenes/" + std::string(name) + ".json"; }

bool SceneManager::resolve(std::string_view name, SceneInfo& out) const {
  const int index = buildIndexOf(name);
  if (index < 0) {
    log::error("Scene \"" + std::string(name) + "\" cannot be loaded: it is not in the build list");
    return false;
  }
  out = {std::string(name), index};
  return true;
}

bool SceneManager::resolve(int index, SceneInfo& out) const {
  // The index is checked while still signed; a negative one cast to size_t would become a huge
  // position. With three scenes, 0 to 2 are accepted.
  if (index < 0 || index >= sceneCountInBuildSettings()) {
    log::error("Scene with build index " + std::to_string(index) + " cannot be loaded: the build list has " +
               std::to_string(buildList_.size()) + " scenes");
    return false;
  }
  out = {buildList_[static_cast<std::size_t>(index)], index};
  return true;
}

bool SceneManager::loadScene(std::string_view name) {
  SceneInfo info;
  if (!resolve(name, info)) return false;
  // There is a single slot, so a later request in the same frame replaces an earlier one. A
  // rejected request returns above and leaves the slot as it was.
  requested_ = std::make_unique<SceneInfo>(info);
  return true;
}

bool SceneManager::loadScene(int buildIndex) {
  SceneInfo info;
  if (!resolve(buildIndex, info)) return false;
  requested_ = std::make_unique<SceneInfo>(info);
  return true;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
  SceneInfo info;
  if (!resolve(name, info)) return nullptr;
  auto op = std::make_shared<AsyncLoad>();
  op->target = info;
  // The manager and the caller share the operation: endOfFrame advances it while the caller reads
  // progress or holds back activation.
  async_.push_back(op);
  return op;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int buildIndex) {
  SceneInfo info;
  if (!resolve(buildIndex, info)) return nullptr;
  auto op = std::make_shared<AsyncLoad>();
  op->target = info;
  async_.push_back(op);
  return op;
}

void SceneManager::loadNow(std::string_view name) {
  SceneInfo info;
  if (!resolve(name, info)) throw LevelDataError("scene \"" + std::string(name) + "\" is not in the build list");
  auto nodes = std::make_shared<Nodes>(LevelLoader(world_.assets(), world_.types()).buildScene(scenePath(name)));
  activate(info, nodes);
}

void SceneManager::loadFileNow(std::string_view assetPath, std::string sceneName) {
  auto nodes = std::make_shared<Nodes>(LevelLoader(world_.assets(), world_.types()).buildScene(assetPath));
  activate(SceneInfo{std::move(sceneName), buildIndexOf(sceneName)}, nodes);
}

void SceneManager::activateBuilt(std::string sceneName, std::vector<std::unique_ptr<GameObject>> nodes) {
  // The index is looked up first because the next line moves the name away.
  const int index = buildIndexOf(sceneName);
  activate(SceneInfo{std::move(sceneName), index}, std::make_shared<Nodes>(std::move(nodes)));
}

// The order matters: the old scene is cleared first, the activating listeners run before the new
// objects are adopted, and the loaded listeners run only after wakeAll. The void pointer must
// really hold a Nodes, as the cast is unchecked; the type is erased so that the header need not
// know it. The vector is moved out, so a built scene can be activated only once.
void SceneManager::activate(const SceneInfo& info, std::shared_ptr<void> built) {
  auto nodes = std::static_pointer_cast<Nodes>(built);
  world_.clearScene();
  active_ = info;
  world_.markLevelLoaded();
  // Looping over a copy lets a callback add or remove listeners without invalidating the
  // iteration. Such changes take effect from the next activation, so a listener removed here by
  // another callback is still called this time.
  const auto activating = activatingListeners_;
  for (auto& [id, fn] : activating) fn(info);
  world_.adopt(std::move(*nodes), false);
  world_.wakeAll();
  const auto listeners = listeners_;
  for (auto& [id, fn] : listeners) fn(active_);
}

void SceneManager::endOfFrame() {
  // A direct request takes precedence and drops the loads still in progress.
  if (requested_) {
    // The request is copied and its slot emptied before activation, so a load requested by a
    // listener or a waking object is kept for the next call instead of being erased or run within
    // this one.
    const SceneInfo info = *requested_;
    requested_.reset();
    async_.clear();
    try {
      auto nodes =
          std::make_shared<Nodes>(LevelLoader(world_.assets(), world_.types()).buildScene(scenePath(info.name)));
      activate(info, nodes);
    } catch (const std::exception& e) {
      log::error("Scene \"" + info.name + "\" could not be loaded: " + e.what());
    }
    return;
  }
  // One step per frame: read and build the scene, then (when allowed) put it in place.
  for (std::size_t i = 0; i < async_.size(); ++i) {
    // This copy keeps the operation alive after async_ is cleared below, while activate still
    // refers to its target.
    auto op = async_[i];
    if (op->done_) continue;
    // With activation allowed, progress reads 0.3 after the first call, 0.9 after the second and 1
    // after the third. The whole build happens within the second call, on the calling thread.
    if (op->stage_ == 0) {
      op->stage_ = 1;
      op->progress_ = 0.3f;
    } else if (op->stage_ == 1) {
      try {
        op->built = std::make_shared<Nodes>(
            LevelLoader(world_.assets(), world_.types()).buildScene(scenePath(op->target.name)));
        op->progress_ = 0.9f;
        op->stage_ = 2;
      } catch (const std::exception& e) {
        log::error("Scene \"" + op->target.name + "\" could not be loaded: " + e.what());
        op->failed_ = true;
        op->done_ = true;
      }
    } else if (op->stage_ == 2 && op->allowSceneActivation) {
      op->progress_ = 1.0f;
      op->done_ = true;
      auto built = std::move(op->built);
      // Clearing comes before activate, so that loads started by the new scene survive. The return
      // is needed because the list being looped over has changed.
      async_.clear();
      activate(op->target, built);
      return;
    }
  }
  // Failed loads are removed only after the loop, since erasing inside it would shift the indices
  // and skip an entry.
  std::erase_if(async_, [](const auto& op) { return op->done_; });
}

int SceneManager::addSceneLoadedListener(std::function<void(const SceneInfo&)> fn) {
  // Both kinds of listener take ids from one counter, so an id is unique across the two lists and
  // removal can search both.
  listeners_.emplace_back(nextListener_, std::move(fn));
  return nextListener_++;
}

void SceneManager::removeSceneLoadedListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  std::erase_if(activatingListeners_, [id](const auto& l) { return l.first == id; });
}

int SceneManager::addSceneActivatingListener(std::function<void(const SceneInfo&)> fn) {
  activatingListeners_.emplace_back(nextListener_, std::move(fn));
  return nextListener_++;
}

void SceneManager::addSceneCheck(SceneCheck check) { checks().push_back(std::move(check)); }
const std::vector<SceneManager::SceneCheck>& SceneManager::sceneChecks() { return checks(); }

}  // namespace engine
