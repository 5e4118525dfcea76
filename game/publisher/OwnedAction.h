#pragma once
// Actions that the publisher layer runs later on behalf of a scene object: a reward granted when a video
// ends, a subscriber told that a video ended. Each remembers the object or component that asked; once
// that one has been removed (with its scene, say) the action does nothing.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"

namespace game {

class OwnedAction {
 public:
  OwnedAction() = default;
  /// An action that belongs to no scene object and always runs.
  OwnedAction(std::function<void()> fn) : fn_(std::move(fn)) {}
  /// An action that runs only while `owner` lives.
  OwnedAction(const engine::Object& owner, std::function<void()> fn)
      : owner_(owner.lifeCell()), owned_(true), fn_(std::move(fn)) {}

  /// Set, whether or not its owner still lives.
  explicit operator bool() const { return static_cast<bool>(fn_); }
  /// Its owner is gone: running it does nothing.
  bool orphaned() const { return owned_ && (!owner_ || !owner_->target); }
  void operator()() const {
    if (fn_ && !orphaned()) fn_();
  }

 private:
  std::shared_ptr<engine::LifeCell> owner_;
  bool owned_ = false;
  std::function<void()> fn_;
};

/// A list of subscribers, each known by its owner and a name, so that one subscribes only once.
class OwnedCallbacks {
 public:
  /// Adds `fn` for `owner` under `name` (replacing what `owner` had under that name).
  void subscribe(const engine::Object& owner, std::string name, std::function<void()> fn) {
    unsubscribe(owner, name);
    entries_.push_back({owner.lifeCell(), std::move(name), OwnedAction(owner, std::move(fn))});
  }
  void unsubscribe(const engine::Object& owner, const std::string& name) {
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner.lifeCell() && e.name == name; });
  }
  /// Anything subscribed whose owner still lives.
  bool any() const {
    for (const auto& e : entries_)
      if (!e.action.orphaned()) return true;
    return false;
  }
  std::size_t count() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.action.orphaned() ? 0 : 1;
    return n;
  }
  /// Runs every live subscriber once, in the order they subscribed; forgets the orphaned ones.
  void invoke() {
    std::erase_if(entries_, [](const Entry& e) { return e.action.orphaned(); });
    const auto snapshot = entries_;
    for (const auto& e : snapshot) e.action();
  }

 private:
  struct Entry {
    std::shared_ptr<engine::LifeCell> owner;
    std::string name;
    OwnedAction action;
  };
  std::vector<Entry> entries_;
};

}  // namespace game
