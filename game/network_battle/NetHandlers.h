#pragma once
// The handler every networked class registers for each of its messages: the side gate, the arguments
// read in table order with bounds checks, then the class's own dispatch (T::receive).
#include <vector>

#include "game/network_battle/NetworkCalls.h"

namespace game {

template <class T, const MessageEntry& E>
bool invokeMessage(engine::NetworkBehaviour& self, engine::NetReader& in) {
  const bool mayRun = E.kind == MessageKind::Command ? commandHandlerMayRun(self, E) : rpcHandlerMayRun(self, E);
  if (!mayRun) return true;
  const auto args = readArguments(in, E);
  if (!args) return false;
  static_cast<T&>(self).receive(E, *args);
  return true;
}

template <class T, const MessageEntry&... Es>
void registerMessages() {
  (registerHandler<T>(Es, &invokeMessage<T, Es>), ...);
}

template <class V>
const V& argAt(const std::vector<NetArg>& args, std::size_t i) {
  return std::get<V>(args.at(i));
}


}  // namespace game
