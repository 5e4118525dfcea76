/*
 * Keeps one process-wide table of receivers and matches a host call against it by method name and
 * component type.
 */
#include "engine/host/HostReceivers.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<HostReceiver>& table() {
  static std::vector<HostReceiver> receivers;
  return receivers;
}

}  // namespace

void HostReceivers::addReceiver(HostReceiver receiver) {
  for (auto& existing : table())
    if (existing.type == receiver.type && existing.method == receiver.method) {
      // Replaced in place, so registering twice neither runs a method twice nor changes the order.
      existing = std::move(receiver);
      return;
    }
  table().push_back(std::move(receiver));
}

bool HostReceivers::known(std::string_view method) {
  return std::any_of(table().begin(), table().end(), [&](const HostReceiver& r) { return r.method == method; });
}

int HostReceivers::deliver(GameObject& object, std::string_view method, const std::optional<std::string>& argument) {
  const std::string text = argument.value_or(std::string());
  // Handles: a receiver may remove components of the object, or the object's world may remove it later.
  std::vector<Handle<Component>> components;
  for (const auto& c : object.components()) components.emplace_back(c.get());
  int delivered = 0;
  for (const auto& handle : components) {
    for (const auto& receiver : table()) {
      // Fetched again for each receiver, since the previous one may have removed this component.
      Component* component = handle.get();
      if (!component) break;
      // The type test accepts derived types: if a base and its derived class both register the
      // method, a derived component runs both and counts 2.
      if (receiver.method == method && receiver.call(*component, text)) ++delivered;
    }
  }
  return delivered;
}

}  // namespace engine
