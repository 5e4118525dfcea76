/*
 * Turns battle messages into bytes and back, and decides on which side of the connection they may
 * be sent or run. Senders check the program's role, serialise through writeMessage and hand the
 * buffer to the behaviour. Receivers pass a role gate and then read the arguments in the same
 * table order. A host is client and server at once, so it passes every role check here.
 */
#include "game/network_battle/NetworkCalls.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkSystem.h"

namespace game {

namespace {
// The variant must hold exactly T; nothing is converted, so an int32 given for a Float argument
// throws. The index counts from 0 but the text from 1: index 0 of CmdSpawnUnit reads "argument 1
// of CmdSpawnUnit has the wrong type".
template <class T>
const T& expect(const NetArg& value, const MessageEntry* entry, std::size_t index) {
  if (const T* v = std::get_if<T>(&value)) return *v;
  throw std::invalid_argument("argument " + std::to_string(index + 1) + " of " +
                              std::string(entry ? entry->name : "a message") + " has the wrong type");
}

// The cases must mirror readArguments, because no type tag is written and a differing encoding
// would shift everything after it. Both object kinds travel as the same packed id.
void writeArg(engine::NetWriter& out, ArgType type, const NetArg& value, const MessageEntry* entry, std::size_t i) {
  switch (type) {
    case ArgType::Float: out.writeFloat(expect<float>(value, entry, i)); break;
    case ArgType::Vector: out.writeVector(expect<glm::vec3>(value, entry, i)); break;
    case ArgType::Rotation: out.writeRotation(expect<glm::quat>(value, entry, i)); break;
    case ArgType::Colour: out.writeColor(expect<engine::Color>(value, entry, i)); break;
    case ArgType::Int: out.writeInt(expect<std::int32_t>(value, entry, i)); break;
    case ArgType::Bool: out.writeBool(expect<bool>(value, entry, i)); break;
    case ArgType::String: out.writeString(expect<std::string>(value, entry, i)); break;
    case ArgType::ObjectRef:
    case ArgType::ObjectId: out.writePacked(expect<NetObjectRef>(value, entry, i).netId); break;
  }
}

// False as well when the world has no network system, so such a world can send neither commands
// nor remote calls.
bool programIsClient(engine::NetworkBehaviour& self) {
  auto* net = self.world().system<engine::NetworkSystem>();
  return net && net->isClient();
}
bool programIsServer(engine::NetworkBehaviour& self) {
  auto* net = self.world().system<engine::NetworkSystem>();
  return net && net->isServer();
}
}  // namespace

NetObjectRef refOf(const engine::GameObject* object) {
  const auto* identity = object ? object->getComponent<engine::NetworkIdentity>() : nullptr;
  return NetObjectRef{identity ? identity->netId() : 0};
}

// Id 0 means no object and is answered without a lookup, which makes this the inverse of refOf for
// a null object.
engine::GameObject* objectOf(engine::World& world, NetObjectRef ref) {
  auto* net = world.system<engine::NetworkSystem>();
  auto* identity = net && ref.netId != 0 ? net->findObject(ref.netId) : nullptr;
  return identity ? &identity->gameObject() : nullptr;
}

void writeArgument(engine::NetWriter& out, ArgType type, const NetArg& value) { writeArg(out, type, value, nullptr, 0); }

void writeMessage(engine::NetWriter& out, const MessageEntry& entry, std::uint32_t objectId,
                  const std::vector<NetArg>& args) {
  // The count is checked before any byte is written. A wrong type shows only when its argument is
  // reached, with the header already in the buffer; the exception then keeps the senders from
  // sending it.
  if (args.size() != entry.argCount)
    throw std::invalid_argument(std::string(entry.name) + " takes " + std::to_string(entry.argCount) +
                                " arguments, not " + std::to_string(args.size()));
  out.writeU16(0);
  out.writeU16(entry.kind == MessageKind::Command ? kCommandMessageType : kRemoteCallMessageType);
  // Example: RpcResumeAgent for object 7 takes 2 + 2 bytes of header, 5 for the identifier (above
  // 268435455) and 1 for the id, 10 in all.
  out.writePacked(entry.identifier);
  out.writePacked(objectId);
  for (std::size_t i = 0; i < entry.argCount; ++i) writeArg(out, entry.args[i].type, args[i], &entry, i);
}

std::optional<std::vector<NetArg>> readArguments(engine::NetReader& in, const MessageEntry& entry) {
  std::vector<NetArg> args;
  args.reserve(entry.argCount);
  for (std::size_t i = 0; i < entry.argCount; ++i) {
    switch (entry.args[i].type) {
      case ArgType::Float: args.emplace_back(in.readFloat()); break;
      case ArgType::Vector: args.emplace_back(in.readVector()); break;
      case ArgType::Rotation: args.emplace_back(in.readRotation()); break;
      case ArgType::Colour: args.emplace_back(in.readColor()); break;
      case ArgType::Int: args.emplace_back(in.readInt()); break;
      case ArgType::Bool: args.emplace_back(in.readBool()); break;
      case ArgType::String: args.emplace_back(in.readString()); break;
      case ArgType::ObjectRef:
      case ArgType::ObjectId: args.emplace_back(NetObjectRef{in.readPacked()}); break;
    }
  }
  // The reads are not checked one by one; this single test decides for all of them, so no value
  // may be used before it passes.
  if (!in.finish()) return std::nullopt;
  return args;
}

SendRoute sendCommand(engine::NetworkBehaviour& self, const MessageEntry& entry, const std::vector<NetArg>& args) {
  if (!programIsClient(self)) {
    engine::log::error("Command function " + std::string(entry.name) + " called on server.");
    return SendRoute::Refused;
  }
  // Must come after the client check: a host passes both, a pure server is refused above. The
  // arguments are not compared with the table on this path, since writeMessage is skipped.
  if (programIsServer(self)) return SendRoute::RunHere;
  engine::NetWriter out;
  writeMessage(out, entry, self.netId(), args);
  self.sendCommandMessage(out, entry.name);
  return SendRoute::Sent;
}

bool sendRpc(engine::NetworkBehaviour& self, const MessageEntry& entry, const std::vector<NetArg>& args) {
  if (!programIsServer(self)) {
    engine::log::error("RPC Function " + std::string(entry.name) + " called on client.");
    return false;
  }
  engine::NetWriter out;
  writeMessage(out, entry, self.netId(), args);
  self.sendRpcMessage(out, entry.name);
  return true;
}

bool commandHandlerMayRun(engine::NetworkBehaviour& self, const MessageEntry& entry) {
  if (programIsServer(self)) return true;
  engine::log::error("Command " + std::string(entry.name) + " called on client.");
  return false;
}

bool rpcHandlerMayRun(engine::NetworkBehaviour& self, const MessageEntry& entry) {
  if (programIsClient(self)) return true;
  engine::log::error("RPC " + std::string(entry.name) + " called on server.");
  return false;
}

void registerNetworkedClasses() {
  for (auto name : kNetworkedClasses)
    engine::NetClassRegistry::global().addClass(std::string(name), kNetworkedClassChannels);
}

}  // namespace game
