#pragma once
// The world: every live object of the running scene, the frame loop, time, routines and the services
// behaviours use (input, saved settings, random numbers, scenes, assets).
//
// One frame, in this order: start() for behaviours that have not started; zero or more physics steps
// (fixedUpdate() of every behaviour, then each system's physics step); update(); routines whose wait has
// ended; lateUpdate(); drawing and the onGUI() pass; removals requested this frame; a requested scene load.
// Behaviours run in creation order.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentSet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/WorldState.h"

namespace engine {

class Assets;
class Input;
class Prefs;
class Random;
class SceneManager;
class StateHasher;
class Template;
class TypeRegistry;
class World;

/// An engine service that takes part in the frame (physics, drawing, audio, ...).
class System {
 public:
  virtual ~System() = default;
  /// Before the start pass: front-end work such as delivering host calls.
  virtual void beginFrame(World&) {}
  /// After every behaviour's fixedUpdate, once per physics step.
  virtual void fixedStep(World&) {}
  /// The drawing point of the frame, before the onGUI pass.
  virtual void render(World&) {}
  /// After the onGUI pass, before removals.
  virtual void afterGUI(World&) {}
  /// After removals and any scene load: the frame is over.
  virtual void endFrame(World&) {}
};

struct WorldConfig {
  /// Folder that level data, pictures and sounds are read from.
  std::string assetsDir;
  /// Saved-settings store to use; an in-memory store when null.
  std::shared_ptr<Prefs> prefs;
  std::uint32_t seed = 1;
};

class World {
 public:
  World();
  explicit World(WorldConfig config);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return *input_; }
  /// The input the front end feeds: input() itself, unless a replay drives input() and the viewer's own
  /// pointer and keys go to a separate Input (setFrontInputSeparate).
  Input& frontInput() { return frontInput_ ? *frontInput_ : *input_; }
  void setFrontInputSeparate(bool separate);
  /// The rules' generator: every draw that can change what happens in the game comes from here.
  Random& random() { return *random_; }
  /// The cosmetic generator: what only looks or sounds (clouds, effects, sound and music picks).
  Random& cosmeticRandom() { return *cosmeticRandom_; }
  Prefs& prefs() { return *prefs_; }
  const std::shared_ptr<Prefs>& sharedPrefs() const { return prefs_; }
  SceneManager& scenes() { return *scenes_; }
  Assets& assets() { return *assets_; }
  TypeRegistry& types() { return *types_; }

  /// The per-world state of type T (a WorldState), made on first use; it lives as long as the world.
  template <class T>
  T& state() {
    const std::size_t slot = worldStateSlot<T>();
    if (slot >= states_.size()) states_.resize(slot + 1);
    if (!states_[slot]) states_[slot] = std::make_unique<T>();
    return static_cast<T&>(*states_[slot]);
  }

  // The state hash.
  /// Adds `fn` to the state hash while `owner` lives. Sources are hashed in their owners' creation order
  /// (an owner's sources in the order they were added).
  void addStateHashSource(Component& owner, std::function<void(StateHasher&)> fn);
  /// The rule state that live sources register, folded into 64 bits.
  std::uint64_t stateHash() const;

  // Objects.
  /// A new active object at the root (or under `parent`); live at once.
  GameObject& createObject(std::string name, Transform* parent = nullptr);
  /// A copy of `original` and its whole tree. Fields are copied; references inside the tree point into
  /// the copy. The copy's awake runs before this returns; its start runs in the next frame.
  GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject& instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  GameObject& instantiate(const Template& original, Transform* parent = nullptr);
  GameObject& instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  /// Removes the object and its children at the end of this frame, or after `delaySeconds` of game time.
  void destroy(GameObject& object, float delaySeconds = 0.0f);
  void destroy(Component& component, float delaySeconds = 0.0f);
  /// Keeps a root object (and its children) when another scene is loaded.
  void dontDestroyOnLoad(GameObject& object);

  // Search. Only active objects are found; results follow creation order.
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
  /// First active object with this name, or the object at a path of names ("Canvas/Panel/Button").
  GameObject* find(std::string_view nameOrPath) const;
  /// Types with a live set (see ComponentSet.h) are read from it; others by walking the objects.
  template <class T>
  T* findObjectOfType() const {
    if constexpr (HasLiveSet<T>) {
      for (const auto& e : componentSet<T>().entries())
        if (e.item) return static_cast<T*>(e.item);
    } else {
      for (auto* obj : objects_)
        if (obj->activeInHierarchy())
          if (auto* c = obj->getComponent<T>()) return c;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType() const {
    std::vector<T*> out;
    if constexpr (HasLiveSet<T>) {
      const ComponentSet& set = componentSet<T>();
      out.reserve(set.size());
      set.forEach<T>([&](T& c) { out.push_back(&c); });
    } else {
      for (auto* obj : objects_)
        if (obj->activeInHierarchy())
          for (auto* c : obj->getComponents<T>()) out.push_back(c);
    }
    return out;
  }
  /// The live set of T: its components on active objects, in creation order. Made on first use and kept
  /// up from then on.
  template <class T>
    requires HasLiveSet<T>
  const ComponentSet& componentSet() const {
    const std::size_t slot = componentSetSlot<T>();
    if (slot < sets_.size() && sets_[slot].set) return *sets_[slot].set;
    return const_cast<World*>(this)->makeSet(slot, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
  }
  /// Every object of the world (active or not) in creation order.
  const std::vector<GameObject*>& objects() const { return objects_; }
  std::size_t objectCount() const { return objects_.size(); }

  // The frame.
  /// Runs one frame of `realSeconds` (clamped to 1/3 s) of real time.
  void frame(double realSeconds);
  /// Registers a callback run in the frame's routine pass (used by scene loading over several frames).
  void onEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

  // Systems.
  /// Systems may be added from inside another system's hook; the frame walks them by index.
  template <class T, class... Args>
  T& addSystem(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    const std::size_t slot = systemSlot<T>();
    if (slot >= systemIndex_.size()) systemIndex_.resize(slot + 1, nullptr);
    systemIndex_[slot] = owned.get();
    systems_.push_back(std::move(owned));
    return ref;
  }
  /// The system of type T, or nullptr: an index, cheap enough for every call of a hot path.
  template <class T>
  T* system() const {
    const std::size_t slot = systemSlot<T>();
    return slot < systemIndex_.size() ? static_cast<T*>(systemIndex_[slot]) : nullptr;
  }

  // Used by the engine's own parts.
  /// Takes detached objects (parents before children, as the level loader builds them) into the
  /// world in that order. With `wake`, their awake and onEnable run before this returns.
  void adopt(std::vector<std::unique_ptr<GameObject>> nodes, bool wake);
  /// Runs awake and onEnable for every active, not yet awoken object in creation order.
  void wakeAll();
  /// Removes at once every object not kept across scene loads (used when a scene is replaced).
  void clearScene();
  void markLevelLoaded() { time_.levelLoadTime_ = time_.time_; }
  /// Records the wait a routine of `state` just suspended on; registers it on its first suspension.
  void routineSuspended(const std::shared_ptr<RoutineState>& state);
  void stopRoutinesOf(const Behaviour& owner);
  void stopRoutine(const std::shared_ptr<RoutineState>& state);
  void addInvoke(Behaviour& owner, std::function<void()> fn, double delay, double period);
  void cancelInvokesOf(const Behaviour& owner);
  /// Called by GameObject when a component becomes part of a live object.
  void componentAdded(Component& component);
  /// Called by GameObject when an object of this world goes active or inactive in the hierarchy.
  void activityChanged(GameObject& object);
  /// Called by a watched transform (see Transform::addPoseWatch) when it or its place in the tree changes.
  void transformMoved(Transform& transform);
  /// Hands over the transforms marked as moved since the last call (in the order they first changed) and
  /// clears their marks. Taken-out transforms are left out. A change to a parent is reported on the
  /// parent only: the watcher looks below it.
  void takeMovedTransforms(std::vector<Transform*>& out);
  void tagChanged(GameObject& object, const std::string& oldTag);
  void nameChanged(GameObject& object, const std::string& oldName);
  /// While suspended, frames run every rule but draw nothing and play no sound (a replay catching up
  /// to a moment); systems that draw or sound check it.
  void setDrawingSuspended(bool suspended) { drawingSuspended_ = suspended; }
  bool drawingSuspended() const { return drawingSuspended_; }
  /// True between the start and the end of frame().
  bool inFrame() const { return inFrame_; }
  /// Frames completed since the world began.
  std::uint64_t framesRun() const { return framesRun_; }
  /// Physics steps completed since the world began.
  std::uint64_t fixedStepsRun() const { return fixedStepsRun_; }

 private:
  struct Invocation {
    Handle<Behaviour> owner;
    std::function<void()> fn;
    double nextTime = 0.0;
    double period = -1.0;
    std::uint64_t startFrame = 0;
  };
  struct DelayedRemoval {
    Handle<Object> target;
    double atGameTime = 0.0;
  };

  void registerObject(GameObject& object);
  void runStarts();
  void runFixedSteps();
  void runHook(const std::vector<Behaviour*>& list, void (Behaviour::*hook)());
  void resumeRoutines();
  void runInvokes();
  void processRemovals();
  // Takes an object and its children out (hooks, searches, sets); they are freed by finishRemovals.
  void removeNow(GameObject& object);
  void removeComponentNow(Component& component);
  void finishRemovals();
  ComponentSet& makeSet(std::size_t slot, bool (*matches)(const Component&));
  struct SetsOfType;
  const SetsOfType& setsOf(Component& component);
  void joinSets(Component& component);
  void leaveSets(Component& component);
  template <class T>
  static std::size_t systemSlot() {
    static const std::size_t slot = nextSystemSlot();
    return slot;
  }
  static std::size_t nextSystemSlot();
  GameObject& cloneTree(const GameObject& source, Transform* parent, const glm::vec3* position,
                        const glm::quat* rotation);

  Time time_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Input> frontInput_;
  bool inFrame_ = false;
  bool drawingSuspended_ = false;
  std::unique_ptr<Random> random_;
  std::unique_ptr<Random> cosmeticRandom_;
  std::shared_ptr<Prefs> prefs_;
  std::unique_ptr<Assets> assets_;
  TypeRegistry* types_;
  std::unique_ptr<SceneManager> scenes_;

  std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> owned_;
  std::vector<GameObject*> objects_;
  std::vector<Behaviour*> behaviours_;
  // Behaviours by the frame hooks their type overrides, in creation order.
  std::vector<Behaviour*> fixedList_, updateList_, lateList_, guiList_;
  bool behavioursDirty_ = false;
  std::unordered_map<std::string, std::vector<GameObject*>> byTag_;
  /// Every object by name, each list in creation order (find looks there, not through every object).
  std::unordered_map<std::string, std::vector<GameObject*>> byName_;
  struct SetSlot {
    std::unique_ptr<ComponentSet> set;
    bool (*matches)(const Component&) = nullptr;
  };
  std::vector<SetSlot> sets_;
  std::vector<std::size_t> setSlotsMade_;
  struct SetsOfType {
    std::size_t madeCount = 0;  // how many sets existed when `slots` was worked out
    std::vector<std::uint32_t> slots;
  };
  std::unordered_map<std::type_index, SetsOfType> setsOfType_;
  // Taken out this frame, freed at the end of the removal pass (so that lists are swept once).
  std::vector<std::unique_ptr<GameObject>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  std::vector<Transform*> movedTransforms_;
  std::vector<Handle<Object>> removals_;
  std::vector<DelayedRemoval> delayedRemovals_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  RoutineState* running_ = nullptr;
  std::vector<Behaviour*> pendingStart_;
  std::vector<Invocation> invokes_;
  std::vector<std::function<void()>> endOfFrame_;
  std::uint64_t nextCreationIndex_ = 1;
  std::uint64_t nextComponentOrder_ = 1;
  std::uint64_t framesRun_ = 0;
  std::uint64_t fixedStepsRun_ = 0;
  struct HashSource {
    // Taken out with its owner, in the removal pass that frees it.
    Component* owner = nullptr;
    std::uint64_t order = 0;
    std::function<void(StateHasher&)> fn;
  };
  std::vector<HashSource> hashSources_;
  std::vector<std::unique_ptr<WorldState>> states_;
  std::vector<std::unique_ptr<System>> systems_;
  std::vector<System*> systemIndex_;
};

}  // namespace engine
