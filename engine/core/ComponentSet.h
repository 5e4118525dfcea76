#pragma once
// The live set of one component type in one world: every component of that type (or derived from it)
// whose object is active in the hierarchy, in creation order (the object's, then the component's place
// on it). Systems and searches read it instead of walking every object.
//
// A type opts in with one line in its class body:
//   static constexpr bool kLiveSet = true;
// The world then keeps its set from the first time anyone asks for it, as components are created,
// switched on and off (with their objects) and removed. Switching a component itself off keeps it in the
// set (searches find it, as they find it on its object); systems skip it with `enabled()`.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

template <class T>
concept HasLiveSet = requires {
  requires T::kLiveSet;
};

namespace detail {
inline std::size_t nextComponentSetSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}
}  // namespace detail

/// A small dense number per tracked type, so that a world finds a set by index.
template <class T>
std::size_t componentSetSlot() {
  static const std::size_t slot = detail::nextComponentSetSlot();
  return slot;
}

class ComponentSet {
 public:
  struct Entry {
    std::uint64_t object = 0;     // the object's creation index
    std::uint64_t component = 0;  // the component's order in its world
    Component* item = nullptr;    // null once taken out (until the next compaction)
  };

  /// Members in order; taken-out places read as null.
  const std::vector<Entry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size() - holes_; }
  bool empty() const { return size() == 0; }

  /// Calls fn(T&) for every member, in order. Members taken out while this runs are skipped; the world
  /// drops their places only at the end of the frame.
  template <class T, class Fn>
  void forEach(Fn&& fn) const {
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n && i < entries_.size(); ++i)
      if (Component* c = entries_[i].item) fn(*static_cast<T*>(c));
  }

  // Kept by the world.
  void insert(std::uint64_t object, std::uint64_t component, Component* item);
  void erase(std::uint64_t object, std::uint64_t component);
  bool contains(std::uint64_t object, std::uint64_t component) const;
  /// Drops the places of members taken out (the world does it at the end of a frame).
  void compact();
  bool hasHoles() const { return holes_ > 0; }

 private:
  std::vector<Entry>::iterator lowerBound(std::uint64_t object, std::uint64_t component);
  std::vector<Entry> entries_;
  std::size_t holes_ = 0;
};

}  // namespace engine
