/*
 * Owns the game objects, numbers them and their components in rising order, and advances them a
 * frame at a time. frame() sets the clock, then runs starts, physics steps, updates, routines,
 * invokes, late updates, drawing and GUI, and carries out removals after these. Hook, name and tag
 * lists stay sorted by those numbers, which makes the order repeatable and lets removals search by
 * halving. destroy() only queues: processRemovals() runs the last hooks and unlinks, then
 * finishRemovals() sweeps the lists and frees, so the pointers in them stay valid while hooks run.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

#include "engine/core/Assets.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StateHash.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"

namespace engine {

namespace {
constexpr double kFixedStep = 0.02;
// Bounded so that one slow frame cannot start a spiral of physics steps.
constexpr int kMaxFixedStepsPerFrame = 17;
}  // namespace

World::World() : World(WorldConfig{}) {}

World::World(WorldConfig config)
    : input_(std::make_unique<Input>()),
      random_(std::make_unique<Random>(config.seed)),
      // A different sequence from the same seed, so that looks never take a draw from the rules.
      cosmeticRandom_(std::make_unique<Random>(config.seed ^ 0x5bd1e995u)),
      prefs_(config.prefs ? config.prefs : std::shared_ptr<Prefs>(Prefs::inMemory())),
      assets_(std::make_unique<Assets>(config.assetsDir.empty() ? Assets::defaultRoot()
                                                                : std::filesystem::path(config.assetsDir))),
      types_(&TypeRegistry::global()),
      scenes_(std::make_unique<SceneManager>(*this)) {}

World::~World() {
  // Routines first: their frames may hold handles into objects.
  for (auto& r : routines_)
    if (!r->done && r->handle) r->handle.destroy();
  routines_.clear();
  invokes_.clear();
  // The tree is taken apart first: a component going away may look at its parents.
  for (auto* obj : objects_) {
    // The links are cut directly instead of through setParent, which would compute poses and
    // report moves in a world that is closing.
    obj->transform().parent_ = nullptr;
    obj->transform().children_.clear();
    obj->transform().moveSlot_ = 0;
  }
  movedTransforms_.clear();
  // Newest objects go first. The clear below takes whatever was owned but not listed, and the
  // systems follow only when the objects are gone.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) owned_.erase(*it);
  owned_.clear();
  systems_.clear();
  states_.clear();
}

// ---- state hash ----

void World::addStateHashSource(Component& owner, std::function<void(StateHasher&)> fn) {
  // The hash depends on the order of folding, so sources are kept by their object's creation
  // index. upper_bound puts a new source after those with the same index, keeping the order of
  // registration; an owner outside the world counts as 0 and comes first.
  const std::uint64_t order = owner.inWorld() ? owner.gameObject().creationIndex() : 0;
  HashSource source{&owner, order, std::move(fn)};
  auto at = std::upper_bound(hashSources_.begin(), hashSources_.end(), source,
                             [](const HashSource& a, const HashSource& b) { return a.order < b.order; });
  hashSources_.insert(at, std::move(source));
}

std::uint64_t World::stateHash() const {
  StateHasher hasher;
  // Bound by memory: each source reads its component and that component's transform, fetched a few
  // sources ahead (the component first, then its object, then the transform).
  const std::size_t n = hashSources_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The prefetch itself is only a hint, but the two lines below really read the owner and its
    // object to get the address. Sources must therefore leave this list before their component is
    // freed, which finishRemovals() sees to.
    if (i + 8 < n) __builtin_prefetch(hashSources_[i + 8].owner);
    if (i + 4 < n) __builtin_prefetch(hashSources_[i + 4].owner->owner_);
    if (i + 2 < n) __builtin_prefetch(hashSources_[i + 2].owner->owner_->transform_);
    if (!hashSources_[i].owner->gone_) hashSources_[i].fn(hasher);
  }
  return hasher.value();
}

// ---- objects ----

void World::registerObject(GameObject& object) {
  // Creation indices only grow, so appending here leaves objects_ and the tag and name lists in
  // ascending order. The binary searches in tagChanged(), nameChanged() and eraseSorted() depend
  // on that.
  object.world_ = this;
  object.creationIndex_ = nextCreationIndex_++;
  objects_.push_back(&object);
  byTag_[object.tag_].push_back(&object);
  byName_[object.name_].push_back(&object);
  for (auto& c : object.components_) componentAdded(*c);
}

std::size_t World::nextSystemSlot() {
  // One counter for the whole process, atomic so that worlds on different threads still get
  // distinct numbers.
  static std::atomic<std::size_t> next{0};
  return next++;
}

// ---- live sets ----

ComponentSet& World::makeSet(std::size_t slot, bool (*matches)(const Component&)) {
  // Growing to the slot can leave empty places below it, so loops over the sets go through
  // setSlotsMade_, which lists only the filled ones.
  if (slot >= sets_.size()) sets_.resize(slot + 1);
  SetSlot& s = sets_[slot];
  s.set = std::make_unique<ComponentSet>();
  s.matches = matches;
  setSlotsMade_.push_back(slot);
  // The one walk over every object a set ever costs; from here on it is kept up as things change.
  for (auto* obj : objects_) {
    // Sets hold components of active objects only. An order_ of 0 marks a component that
    // componentAdded() has yet to number, and that call lets it join.
    if (!obj->activeInHierarchy_ || obj->dead_) continue;
    for (auto& c : obj->components_)
      if (c->order_ != 0 && matches(*c)) s.set->insert(obj->creationIndex_, c->order_, c.get());
  }
  return *s.set;
}

// Which sets a component belongs to is worked out once per type and cached. The component keeps a
// pointer to its type's entry in setsOfType_, so an entry must not move once it is handed out.
const World::SetsOfType& World::setsOf(Component& component) {
  auto* cached = static_cast<const SetsOfType*>(component.sets_);
  if (!cached) {
    cached = &setsOfType_[std::type_index(typeid(component))];
    component.sets_ = cached;
  }
  // madeCount tells how many sets existed when the entry was filled. If it says 2 and a third set
  // has been made since, the slots are worked out again; one component answers for its whole type,
  // so matches must depend on the type alone.
  if (cached->madeCount != setSlotsMade_.size()) {
    // A set was made since this type was last looked at: see which sets it belongs to now.
    auto& mine = const_cast<SetsOfType&>(*cached);
    mine.slots.clear();
    for (std::size_t slot : setSlotsMade_)
      if (sets_[slot].matches(component)) mine.slots.push_back(static_cast<std::uint32_t>(slot));
    mine.madeCount = setSlotsMade_.size();
  }
  return *cached;
}

void World::joinSets(Component& component) {
  if (setSlotsMade_.empty()) return;
  // The object's creation index and the component's order form the key, and leaveSets() needs the
  // same pair to find the entry again. Neither may change while the component is in a set.
  const std::uint64_t object = component.owner_->creationIndex_;
  for (std::uint32_t slot : setsOf(component).slots) sets_[slot].set->insert(object, component.order_, &component);
}

void World::leaveSets(Component& component) {
  if (setSlotsMade_.empty() || component.order_ == 0) return;
  const std::uint64_t object = component.owner_->creationIndex_;
  for (std::uint32_t slot : setsOf(component).slots) sets_[slot].set->erase(object, component.order_);
}

// Expects activeInHierarchy_ to hold the new state already. Dead objects are passed over because
// removeNow() takes their components out itself.
void World::activityChanged(GameObject& object) {
  if (setSlotsMade_.empty() || object.dead_) return;
  for (auto& c : object.components_) {
    if (c->order_ == 0) continue;
    if (object.activeInHierarchy_) joinSets(*c);
    else leaveSets(*c);
  }
}

void World::transformMoved(Transform& transform) {
  movedTransforms_.push_back(&transform);
  transform.moveSlot_ = static_cast<std::uint32_t>(movedTransforms_.size());
}

void World::takeMovedTransforms(std::vector<Transform*>& out) {
  out.clear();
  // The swap hands the caller's emptied buffer to the world for the next round of moves. Null
  // entries are transforms that removeNow() took off the list; clearing moveSlot_ lets the others
  // be listed again.
  out.swap(movedTransforms_);
  std::erase(out, nullptr);
  for (Transform* t : out) t->moveSlot_ = 0;
}

void World::componentAdded(Component& component) {
  component.world_ = this;
  // Orders only grow, so the appends below keep every hook list sorted, as finishRemovals()
  // requires.
  component.order_ = nextComponentOrder_++;
  if (component.owner_->activeInHierarchy_) joinSets(component);
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    behaviours_.push_back(b);
    // Every behaviour waits here for runStarts(), while the hook lists take only those with the
    // matching bit. hooks_ must be filled in before this call, as it is not looked at again here.
    pendingStart_.push_back(b);
    if (b->hooks_ & kHookFixedUpdate) fixedList_.push_back(b);
    if (b->hooks_ & kHookUpdate) updateList_.push_back(b);
    if (b->hooks_ & kHookLateUpdate) lateList_.push_back(b);
    if (b->hooks_ & kHookOnGUI) guiList_.push_back(b);
  }
}

void World::tagChanged(GameObject& object, const std::string& oldTag) {
  // tag_ already holds the new tag, which is why the old one is passed in.
  auto& old = byTag_[oldTag];
  old.erase(std::remove(old.begin(), old.end(), &object), old.end());
  auto& now = byTag_[object.tag_];
  // Inserted by creation index and not at the end, so a search by tag still meets the oldest
  // object first however often tags change.
  auto at = std::lower_bound(now.begin(), now.end(), &object, [](const GameObject* a, const GameObject* b) {
    return a->creationIndex_ < b->creationIndex_;
  });
  now.insert(at, &object);
}

void World::nameChanged(GameObject& object, const std::string& oldName) {
  if (auto it = byName_.find(oldName); it != byName_.end()) {
    std::erase(it->second, &object);
    // Names made up at run time come and go: their lists go with them.
    if (it->second.empty()) byName_.erase(it);
  }
  auto& now = byName_[object.name_];
  auto at = std::lower_bound(now.begin(), now.end(), &object, [](const GameObject* a, const GameObject* b) {
    return a->creationIndex_ < b->creationIndex_;
  });
  now.insert(at, &object);
}

GameObject& World::createObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(nullptr, std::move(name));
  GameObject& obj = *owned;
  // The local pose is kept, so the new object starts at its parent's origin.
  if (parent) obj.transform().setParent(parent, false);
  owned_[&obj] = std::move(owned);
  registerObject(obj);
  obj.live_ = true;
  obj.refreshActive();
  return obj;
}

void World::adopt(std::vector<std::unique_ptr<GameObject>> nodes, bool wake) {
  std::vector<GameObject*> order;
  order.reserve(nodes.size());
  for (auto& node : nodes) {
    GameObject* obj = node.get();
    owned_[obj] = std::move(node);
    registerObject(*obj);
    order.push_back(obj);
  }
  // Registration of all nodes is finished before the first one wakes, so an awake can find any
  // other node of the group. Without wake they stay asleep until wakeAll().
  if (!wake) return;
  for (auto* obj : order) {
    // The awake of an earlier node may already have woken this one or asked for its removal.
    if (obj->live_ || obj->removalRequested_) continue;
    obj->live_ = true;
    if (obj->activeInHierarchy_) obj->componentsBecameActive();
  }
}

void World::wakeAll() {
  // Copied: an awake may create objects, which wake themselves.
  const std::vector<GameObject*> order = objects_;
  for (auto* obj : order) {
    if (obj->live_) continue;
    obj->live_ = true;
    if (obj->activeInHierarchy_) obj->componentsBecameActive();
  }
}

GameObject& World::cloneTree(const GameObject& source, Transform* parent, const glm::vec3* position,
                             const glm::quat* rotation) {
  auto copies = cloneDetached(source, *types_);
  GameObject& root = *copies.front();
  // The parent comes first because setPosition() and setRotation() convert through it, and all of
  // this comes before adopt(), so that awake hooks see the final place. The reference to the root
  // survives the move, which passes on the pointers and not the objects.
  if (parent) root.transform().setParent(parent, false);
  if (position) root.transform().setPosition(*position);
  if (rotation) root.transform().setRotation(*rotation);
  adopt(std::move(copies), true);
  return root;
}

GameObject& World::instantiate(const GameObject& original, Transform* parent) {
  return cloneTree(original, parent, nullptr, nullptr);
}

GameObject& World::instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
  return cloneTree(original, parent, &position, &rotation);
}

GameObject& World::instantiate(const Template& original, Transform* parent) {
  return cloneTree(original.root(), parent, nullptr, nullptr);
}

GameObject& World::instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
  return cloneTree(original.root(), parent, &position, &rotation);
}

void World::destroy(GameObject& object, float delaySeconds) {
  // An object of another world, or of none, is left alone.
  if (object.world_ != this) return;
  if (delaySeconds > 0.0f) {
    // Due on the game clock, so a time scale of 0 holds it back. The target is kept as a handle
    // because it may go earlier by another way; removalRequested_ stays unset, so an immediate
    // request can still overtake this one.
    delayedRemovals_.push_back({Handle<Object>(&object), time_.time_ + delaySeconds});
    return;
  }
  // The flag keeps an object from being queued twice, however many callers ask.
  if (object.removalRequested_) return;
  object.removalRequested_ = true;
  removals_.emplace_back(&object);
}

void World::destroy(Component& component, float delaySeconds) {
  if (dynamic_cast<Transform*>(&component)) {
    log::warning("a transform cannot be removed from its object; remove the object instead");
    return;
  }
  if (delaySeconds > 0.0f) {
    delayedRemovals_.push_back({Handle<Object>(&component), time_.time_ + delaySeconds});
    return;
  }
  if (component.removalRequested_) return;
  component.removalRequested_ = true;
  removals_.emplace_back(&component);
}

// clearScene() looks at the flag on roots only, so the mark goes on the root and the whole tree
// stays.
void World::dontDestroyOnLoad(GameObject& object) { object.transform().root().gameObject().persistent_ = true; }

GameObject* World::findWithTag(std::string_view tag) const {
  auto it = byTag_.find(std::string(tag));
  if (it == byTag_.end()) return nullptr;
  // The list runs in creation order, so the oldest active object with the tag is returned.
  for (auto* obj : it->second)
    if (obj->activeInHierarchy_) return obj;
  return nullptr;
}

std::vector<GameObject*> World::findGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  auto it = byTag_.find(std::string(tag));
  if (it == byTag_.end()) return out;
  for (auto* obj : it->second)
    if (obj->activeInHierarchy_) out.push_back(obj);
  return out;
}

// A plain name matches an active object at any depth. A path, or a leading slash, matches from
// roots only: "/Yard/Gate" looks for parentless objects named Yard and asks each for its child
// Gate.
GameObject* World::find(std::string_view nameOrPath) const {
  std::string_view path = nameOrPath;
  const bool rootOnly = !path.empty() && path.front() == '/';
  if (rootOnly) path.remove_prefix(1);
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  auto named = byName_.find(std::string(first));
  if (named == byName_.end()) return nullptr;
  for (auto* obj : named->second) {
    if ((rootOnly || slash != std::string_view::npos) && obj->transform().parent()) continue;
    if (slash == std::string_view::npos) {
      if (obj->activeInHierarchy_) return obj;
      continue;
    }
    // Objects on the way may be inactive by this test; only the one at the end has to be active.
    // If this root lacks the path, the next one of the same name is tried.
    if (Transform* t = obj->transform().find(path.substr(slash + 1)); t && t->gameObject().activeInHierarchy_)
      return &t->gameObject();
  }
  return nullptr;
}

// ---- the frame ----

void World::setFrontInputSeparate(bool separate) {
  if (!separate) {
    frontInput_.reset();
    return;
  }
  // A second call with true keeps the input already there. A new one takes over the screen size
  // and touch setting, which it would otherwise lack.
  if (!frontInput_) {
    frontInput_ = std::make_unique<Input>();
    frontInput_->setScreenSize(input_->screenSize());
    frontInput_->setTouchIsMainInput(input_->touchIsMainInput());
  }
}

void World::runHook(const std::vector<Behaviour*>& list, void (Behaviour::*hook)()) {
  // With thousands of behaviours the walk waits on memory more than on the hooks: the behaviour a few
  // places ahead is fetched while this one runs. Indexed, and bounded by the size at the start: a hook
  // may add behaviours, which first run in the next frame.
  constexpr std::size_t kHeaderAhead = 8, kBlockAhead = 4;
  for (std::size_t i = 0, n = list.size(); i < n; ++i) {
    if (i + kHeaderAhead < n) arena::prefetchHeader(list[i + kHeaderAhead]);
    if (i + kBlockAhead < n) arena::prefetchBlock(list[i + kBlockAhead]);
    Behaviour* b = list[i];
    // Entries stay in the list while a behaviour is disabled or waiting for its start, so both
    // states are tested at every call. That also stops a behaviour disabled by an earlier hook in
    // the same walk.
    if (b && b->started_ && b->live_) (b->*hook)();
  }
}

void World::frame(double realSeconds) {
  inFrame_ = true;
  // A stall of 2 s counts as 1/3 s and a negative step as 0, so game time cannot leap ahead or run
  // backwards.
  const double dt = std::clamp(realSeconds, 0.0, Time::kMaxFrameSeconds);
  time_.unscaledDeltaTime_ = dt;
  time_.deltaTime_ = dt * time_.timeScale_;
  time_.time_ += time_.deltaTime_;
  time_.realTime_ += dt;
  ++time_.frameCount_;

  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginFrame(*this);
  // Starts come before the physics steps and updates, so start() precedes a behaviour's first
  // update. One created during update() starts in the next frame.
  runStarts();
  runFixedSteps();

  runHook(updateList_, &Behaviour::update);
  // Routines and invokes see the results of this frame's updates, and lateUpdate() sees theirs.
  resumeRoutines();
  runInvokes();
  runHook(lateList_, &Behaviour::lateUpdate);

  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->render(*this);
  // The bound is taken once, so a behaviour added by a GUI hook waits for the next frame.
  for (std::size_t i = 0, n = guiList_.size(); i < n; ++i) {
    Behaviour* b = guiList_[i];
    if (b && b->started_ && b->live_) b->onGUI();
  }
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterGUI(*this);
  prefs_->retryPendingWrites();

  // Removal waits until the hook walks are over, since they hold raw pointers into the lists.
  processRemovals();
  // Taken out before the calls, so a callback that queues another one has it run next frame, not
  // in this loop. The clear gives the moved-from list a known state.
  auto callbacks = std::move(endOfFrame_);
  endOfFrame_.clear();
  for (auto& fn : callbacks) fn();
  scenes_->endOfFrame();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame(*this);
  // Raised at the end, unlike time_.frameCount_, so all hooks of one frame see the same number.
  // Routines and invokes compare against it to stay out of the frame that made them.
  ++framesRun_;
  inFrame_ = false;
}

void World::runStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Behaviour*> waiting;
  // Index loop: a start may create behaviours, which start in this same pass.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i];
    if (!b || b->started_) continue;
    // A behaviour that is not live keeps its place for a later frame, and one with a removal
    // pending is not started on its way out.
    if (!b->live_ || b->removalRequested_ || b->gameObject().removalRequested_) {
      waiting.push_back(b);
      continue;
    }
    // Set before the call, so start() is not repeated in the next pass if it throws.
    b->started_ = true;
    b->start();
  }
  pendingStart_ = std::move(waiting);
}

void World::runFixedSteps() {
  time_.fixedAccumulator_ += time_.deltaTime_;
  int steps = 0;
  // Time left over is carried on: frames of 0.05 s run 2 steps and keep 0.01, then 3 steps and
  // keep nothing. The 1e-9 lets a sum that rounding left just under 0.02 count as a full step.
  while (time_.fixedAccumulator_ + 1e-9 >= kFixedStep && steps < kMaxFixedStepsPerFrame) {
    time_.fixedAccumulator_ -= kFixedStep;
    time_.fixedTime_ += kFixedStep;
    ++steps;
    ++fixedStepsRun_;
    // While this is set, Time::deltaTime() returns the physics step, for the hooks and the systems
    // alike.
    time_.inFixedStep_ = true;
    runHook(fixedList_, &Behaviour::fixedUpdate);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(*this);
    time_.inFixedStep_ = false;
  }
  // Drops the backlog once the cap is reached. At time scale 3 a frame of 1/3 s adds 1 s, of which
  // 17 steps use 0.34 s; the rest would otherwise fill the following frames with steps.
  if (steps == kMaxFixedStepsPerFrame) time_.fixedAccumulator_ = 0.0;
}

void World::routineSuspended(const std::shared_ptr<RoutineState>& state) {
  // Both wake times are set whatever the wait is; resumeRoutines() reads the one its kind calls
  // for.
  state->suspendedInFrame = framesRun_;
  state->wakeGameTime = time_.time_ + state->wait.seconds;
  state->wakeRealTime = time_.realTime_ + state->wait.seconds;
  // A routine enters the list at its first suspension only, so one that finishes without waiting
  // is not listed. hadRoutines_ lets stopRoutinesOf() return at once for the other behaviours.
  if (!state->registered) {
    state->registered = true;
    if (state->owner) state->owner->hadRoutines_ = true;
    routines_.push_back(state);
  }
}

void World::resumeRoutines() {
  // Routines that register during this pass lie beyond n and are first looked at in the next one.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Copied, because a resumed routine may start others and so make the list reallocate.
    std::shared_ptr<RoutineState> state = routines_[i];
    if (state->done || !state->handle) continue;
    bool ready = false;
    // True once the frame of suspension is over, so even a wait of 0 seconds lasts until a later
    // frame.
    const bool laterFrame = framesRun_ > state->suspendedInFrame;
    switch (state->wait.kind) {
      case WaitKind::GameSeconds: ready = laterFrame && time_.time_ + 1e-9 >= state->wakeGameTime; break;
      case WaitKind::RealSeconds: ready = laterFrame && time_.realTime_ + 1e-9 >= state->wakeRealTime; break;
      case WaitKind::NextFrame: ready = laterFrame; break;
      // Needs no later frame: if the child stands earlier in the list, its parent goes on in the
      // same pass, otherwise in the next.
      case WaitKind::Routine: ready = !state->wait.child || state->wait.child->done; break;
      case WaitKind::None: ready = true; break;
    }
    if (!ready) continue;
    // Cleared before resuming, because the routine writes its next wait here.
    state->wait = PendingWait{};
    // Tells stopRoutine() and stopRoutinesOf() that this routine is executing. They then only mark
    // it cancelled, since destroying a coroutine that is not suspended is undefined; it is
    // destroyed below once it has paused.
    running_ = state.get();
    state->handle.resume();
    running_ = nullptr;
    if (state->cancelled && !state->done && state->handle) state->handle.destroy();
    if (state->error) {
      auto error = state->error;
      state->error = nullptr;
      // The throw skips the sweep at the end, so finished routines are dropped here. Routines
      // further down the list wait for the next pass.
      std::erase_if(routines_, [](const auto& r) { return r->done; });
      std::rethrow_exception(error);
    }
  }
  std::erase_if(routines_, [](const auto& r) { return r->done; });
}

void World::stopRoutinesOf(const Behaviour& owner) {
  if (!owner.hadRoutines_) return;
  for (auto& r : routines_) {
    if (r->owner != &owner || r->done) continue;
    if (r.get() == running_) {
      r->cancelled = true;
    } else if (r->handle) {
      r->handle.destroy();
    }
  }
}

void World::stopRoutine(const std::shared_ptr<RoutineState>& state) {
  if (state->done) return;
  // Running now (or not yet suspended): it ends at its next wait.
  if (state.get() == running_ || !state->registered) state->cancelled = true;
  else if (state->handle) state->handle.destroy();
}

void World::addInvoke(Behaviour& owner, std::function<void()> fn, double delay, double period) {
  owner.hadInvokes_ = true;
  // A period of 0 means a single call. The frame number keeps even a delay of 0 from firing in the
  // frame that asked for it.
  invokes_.push_back({Handle<Behaviour>(&owner), std::move(fn), time_.time_ + delay, period, framesRun_});
}

void World::cancelInvokesOf(const Behaviour& owner) {
  if (!owner.hadInvokes_) return;
  // Only the owner is cleared and the entry stays until the sweep in runInvokes(), so a cancel
  // from inside a callback does not shift the places being walked.
  for (auto& inv : invokes_)
    if (inv.owner.get() == &owner) inv.owner.reset();
}

void World::runInvokes() {
  const std::size_t n = invokes_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* owner = invokes_[i].owner.get();
    // While the owner is not live the call is held back, not lost; if overdue, it runs once the
    // owner is live again.
    if (!owner || !owner->live_) continue;
    if (framesRun_ <= invokes_[i].startFrame || time_.time_ + 1e-9 < invokes_[i].nextTime) continue;
    // Copied, because the callback may add invokes and move the storage it lives in.
    auto fn = invokes_[i].fn;
    // Counted from the due time, so lateness does not add up: due at 1.0 with a period of 0.5 and
    // run at 1.03, it is next due at 1.5. One call is made per frame at most, even when several
    // are due.
    if (invokes_[i].period > 0.0) invokes_[i].nextTime += invokes_[i].period;
    else invokes_[i].owner.reset();
    fn();
  }
  std::erase_if(invokes_, [](const Invocation& inv) { return !inv.owner; });
}

// ---- removal ----

void World::processRemovals() {
  for (auto& d : delayedRemovals_) {
    if (time_.time_ + 1e-9 < d.atGameTime) continue;
    // A removal that is due joins the ordinary queue and is carried out below in this same pass.
    // Clearing the handle marks the entry for the sweep, which also drops those whose target went
    // earlier.
    if (auto* obj = dynamic_cast<GameObject*>(d.target.get())) destroy(*obj);
    else if (auto* c = dynamic_cast<Component*>(d.target.get())) destroy(*c);
    d.target.reset();
  }
  std::erase_if(delayedRemovals_, [](const DelayedRemoval& d) { return !d.target; });

  // onDestroy hooks may ask for more removals; those are carried out in the same pass.
  for (int round = 0; round < 64 && !removals_.empty(); ++round) {
    // The queue is emptied first, so requests made by the hooks form the next round. After 64
    // rounds anything still queued waits for the next frame, which keeps hooks that go on asking
    // from holding up this one.
    auto batch = std::move(removals_);
    removals_.clear();
    for (auto& h : batch) {
      Object* target = h.get();
      // The target may have gone earlier in the batch, for example together with its parent.
      if (!target) continue;
      if (auto* obj = dynamic_cast<GameObject*>(target)) removeNow(*obj);
      else if (auto* c = dynamic_cast<Component*>(target)) removeComponentNow(*c);
    }
  }
  finishRemovals();
  for (std::size_t slot : setSlotsMade_) sets_[slot].set->compact();
}

namespace {
// Clears every handle to `object` at once, although it is freed only at the end of the pass.
void severHandles(Object& object) { object.lifeCell()->target = nullptr; }
}  // namespace

void World::removeComponentNow(Component& c) {
  GameObject& owner = c.gameObject();
  if (c.live_) {
    // Cleared before the hook, so the component already counts as off while onDisable() runs.
    c.live_ = false;
    c.onDisable();
  }
  // A component that was never awake gets no onDestroy().
  if (c.awoken_) c.onDestroy();
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    stopRoutinesOf(*b);
    cancelInvokesOf(*b);
  }
  leaveSets(c);
  severHandles(c);
  c.gone_ = true;
  // Looked up after the hooks, because they may have changed the component list.
  auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                         [&](const auto& p) { return p.get() == &c; });
  if (it == owner.components_.end()) return;
  // Kept alive for now: the hook lists and hash sources still point to it until finishRemovals().
  deadComponents_.push_back(std::move(*it));
  owner.components_.erase(it);
}

void World::removeNow(GameObject& object) {
  if (object.dead_) return;
  std::vector<GameObject*> subtree;
  // Gathers parents before children, an order finishRemovals() relies on when it frees from the
  // back. The lambda receives itself as an argument so that it can recurse.
  auto collect = [&](auto&& self, GameObject& o) -> void {
    subtree.push_back(&o);
    for (auto* child : o.transform().children()) self(self, child->gameObject());
  };
  collect(collect, object);

  // The whole subtree is disabled before the first onDestroy(), so no part of it is still live
  // when another is being destroyed.
  for (auto* o : subtree) {
    for (auto& c : o->components_) {
      if (c->live_) {
        c->live_ = false;
        c->onDisable();
      }
    }
  }
  for (auto* o : subtree) {
    for (auto& c : o->components_) {
      if (c->awoken_) {
        // Cleared before the call, so onDestroy() cannot run again for this component.
        c->awoken_ = false;
        c->onDestroy();
      }
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
        stopRoutinesOf(*b);
        cancelInvokesOf(*b);
      }
    }
  }
  // Only the top of the subtree is unlinked. The links inside it stay until finishRemovals(), as
  // the objects are still in memory.
  if (Transform* parent = object.transform().parent()) {
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.transform()), siblings.end());
    object.transform().parent_ = nullptr;
  }
  for (auto* o : subtree) {
    Transform& t = o->transform();
    if (t.moveSlot_ != 0) {
      // Blanked and not erased, because the other transforms remember their own places in this
      // list.
      movedTransforms_[t.moveSlot_ - 1] = nullptr;
      t.moveSlot_ = 0;
    }
    for (auto& c : o->components_) {
      // Needs the owner's creation index and the component's order, so it runs while both can
      // still be read.
      leaveSets(*c);
      severHandles(*c);
      c->gone_ = true;
    }
    severHandles(*o);
    // Out of every search at once; its place in the lists goes in finishRemovals.
    o->dead_ = true;
    o->activeInHierarchy_ = false;
    if (auto it = owned_.find(o); it != owned_.end()) {
      // Ownership moves to the waiting list; the object is freed only after the sweeps have read
      // its number, tag and name.
      deadObjects_.push_back(std::move(it->second));
      owned_.erase(it);
    }
  }
}

namespace {
// Takes `gone` out of `list`, both in ascending `key` order; one pass over the tail of `list` from the
// first removed place, whatever the number removed.
template <class T, class Key>
void eraseSorted(std::vector<T*>& list, const std::vector<T*>& gone, Key key) {
  // With keys 2, 5, 7, 9 and 5 and 9 gone, places 1 and 3 are blanked and the tail from place 1
  // closes up, leaving 2, 7.
  if (gone.empty() || list.empty()) return;
  std::vector<std::size_t> places;
  places.reserve(gone.size());
  for (T* g : gone) {
    const auto k = key(g);
    auto it = std::lower_bound(list.begin(), list.end(), k, [&](T* a, decltype(k) v) { return key(a) < v; });
    // A behaviour without this hook is not in the list; the search then lands on a neighbour or
    // the end, and it is skipped.
    if (it != list.end() && *it == g) places.push_back(static_cast<std::size_t>(it - list.begin()));
  }
  if (places.empty()) return;
  std::size_t first = list.size();
  for (std::size_t p : places) {
    list[p] = nullptr;
    first = std::min(first, p);
  }
  list.erase(std::remove(list.begin() + static_cast<std::ptrdiff_t>(first), list.end(), nullptr), list.end());
}
}  // namespace

void World::finishRemovals() {
  if (deadObjects_.empty() && deadComponents_.empty()) return;
  // Each list is swept once for all of this frame's removals, from the first place removed.
  std::vector<Behaviour*> goneBehaviours;
  // Behaviours come from two places: those removed singly and those that went with their object.
  for (auto& c : deadComponents_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) goneBehaviours.push_back(b);
  for (auto& o : deadObjects_)
    for (auto& c : o->components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) goneBehaviours.push_back(b);
  if (!goneBehaviours.empty()) {
    auto order = [](const Behaviour* b) { return b->order_; };
    // Gathered in removal order, they are sorted by order_ to match the lists, as eraseSorted()
    // needs both sides ascending.
    std::sort(goneBehaviours.begin(), goneBehaviours.end(),
              [](const Behaviour* a, const Behaviour* b) { return a->order_ < b->order_; });
    for (auto* list : {&behaviours_, &fixedList_, &updateList_, &lateList_, &guiList_})
      eraseSorted(*list, goneBehaviours, order);
    // Those still waiting for their start: few, and kept in no particular order.
    if (!pendingStart_.empty())
      std::erase_if(pendingStart_, [&](Behaviour* b) {
        return std::binary_search(goneBehaviours.begin(), goneBehaviours.end(), b,
                                  [](const Behaviour* x, const Behaviour* y) { return x->order_ < y->order_; });
      });
  }
  if (!deadObjects_.empty()) {
    std::vector<GameObject*> gone;
    gone.reserve(deadObjects_.size());
    for (auto& o : deadObjects_) gone.push_back(o.get());
    std::sort(gone.begin(), gone.end(),
              [](const GameObject* a, const GameObject* b) { return a->creationIndex_ < b->creationIndex_; });
    auto index = [](const GameObject* o) { return o->creationIndex_; };
    eraseSorted(objects_, gone, index);
    // Grouped by tag so that each tag list is swept once. The groups are filled from the sorted
    // list and stay in ascending order themselves.
    std::unordered_map<std::string, std::vector<GameObject*>> byTag;
    for (auto* o : gone) byTag[o->tag_].push_back(o);
    for (auto& [tag, list] : byTag)
      if (auto it = byTag_.find(tag); it != byTag_.end()) eraseSorted(it->second, list, index);
    std::unordered_map<std::string, std::vector<GameObject*>> byName;
    for (auto* o : gone) byName[o->name_].push_back(o);
    for (auto& [name, list] : byName)
      if (auto it = byName_.find(name); it != byName_.end()) {
        eraseSorted(it->second, list, index);
        if (it->second.empty()) byName_.erase(it);
      }
  }
  // What went is marked by now; the objects themselves are not yet freed.
  std::erase_if(hashSources_, [](const HashSource& s) { return s.owner->gone_; });
  // Children before parents, so nothing is left pointing at a freed parent.
  for (auto it = deadObjects_.rbegin(); it != deadObjects_.rend(); ++it) (*it)->transform().children_.clear();
  // Moved to locals before freeing, so a destructor that reaches back into the world finds the
  // waiting lists empty.
  auto objects = std::move(deadObjects_);
  auto components = std::move(deadComponents_);
  deadObjects_.clear();
  deadComponents_.clear();
  components.clear();
  while (!objects.empty()) objects.pop_back();
}

void World::clearScene() {
  // The roots are collected first, because the hooks run by removeNow() may create objects and
  // change the list being walked.
  std::vector<GameObject*> roots;
  for (auto* obj : objects_)
    if (!obj->transform().parent() && !obj->persistent_) roots.push_back(obj);
  for (auto* root : roots) removeNow(*root);
  // Frees at once instead of at the end of the frame, so the old scene is gone when this returns.
  finishRemovals();
  for (std::size_t slot : setSlotsMade_) sets_[slot].set->compact();
  removals_.clear();
  delayedRemovals_.clear();
}

}  // namespace engine
