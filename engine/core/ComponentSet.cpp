/*
 * Keeps the members in a vector sorted by object and then by component. Removal only empties a
 * place, so indices held by a running forEach stay put, and compact later closes the gaps. The
 * hole count must match the number of empty places, because size() subtracts it.
 */
#include "engine/core/ComponentSet.h"

#include <algorithm>

namespace engine {

// The object decides first and the component only breaks ties: (3, 9) comes before (4, 1).
std::vector<ComponentSet::Entry>::iterator ComponentSet::lowerBound(std::uint64_t object, std::uint64_t component) {
  return std::lower_bound(entries_.begin(), entries_.end(), Entry{object, component, nullptr},
                          [](const Entry& a, const Entry& b) {
                            return a.object != b.object ? a.object < b.object : a.component < b.component;
                          });
}

void ComponentSet::insert(std::uint64_t object, std::uint64_t component, Component* item) {
  // Most members join at the end: new objects are the newest.
  if (entries_.empty() || entries_.back().object < object ||
      (entries_.back().object == object && entries_.back().component < component)) {
    entries_.push_back({object, component, item});
    return;
  }
  auto at = lowerBound(object, component);
  if (at != entries_.end() && at->object == object && at->component == component) {
    // A member that rejoins before compaction takes its old place back, so that place no longer
    // counts as a hole.
    if (!at->item) --holes_;
    at->item = item;
    return;
  }
  entries_.insert(at, {object, component, item});
}

void ComponentSet::erase(std::uint64_t object, std::uint64_t component) {
  auto at = lowerBound(object, component);
  // Unknown or already emptied members are ignored, which keeps a repeated erase from counting one
  // hole twice.
  if (at == entries_.end() || at->object != object || at->component != component || !at->item) return;
  at->item = nullptr;
  ++holes_;
}

bool ComponentSet::contains(std::uint64_t object, std::uint64_t component) const {
  auto at = std::lower_bound(entries_.begin(), entries_.end(), Entry{object, component, nullptr},
                             [](const Entry& a, const Entry& b) {
                               return a.object != b.object ? a.object < b.object : a.component < b.component;
                             });
  return at != entries_.end() && at->object == object && at->component == component && at->item;
}

void ComponentSet::compact() {
  if (holes_ == 0) return;
  // Keeps the order of the remaining entries, so binary searches still work.
  std::erase_if(entries_, [](const Entry& e) { return e.item == nullptr; });
  holes_ = 0;
}

}  // namespace engine
