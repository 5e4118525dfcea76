/*
 * Holds one process-wide registry: class signatures kept sorted and unique, and handlers keyed by
 * message identifier.
 */
#include "engine/net/NetProtocol.h"

#include <algorithm>

namespace engine {

NetClassRegistry& NetClassRegistry::global() {
  static NetClassRegistry registry;
  return registry;
}

void NetClassRegistry::addClass(std::string name, int channels) {
  std::string entry = std::move(name) + ":" + std::to_string(channels);
  // One search gives both the duplicate test and the place that keeps the order.
  auto at = std::lower_bound(signature_.begin(), signature_.end(), entry);
  if (at == signature_.end() || *at != entry) signature_.insert(at, std::move(entry));
}

// A second entry with the same identifier replaces the first.
void NetClassRegistry::addHandler(NetCallEntry entry) { byId_[entry.identifier] = std::move(entry); }

}  // namespace engine
