#pragma once
// Writing, reading and routing the messages of NetworkMessages.h: what every generated sender
// (`Call` + name) and handler (`Invoke` + kind + name) of the networked classes does around its body.
//
//   void CharacterMultiplayer::CallCmdGoToClickedPosition(glm::vec3 position) {
//     if (sendCommand(*this, msg::CmdGoToClickedPosition, {NetArg(position)}) == SendRoute::RunHere)
//       CmdGoToClickedPosition(position);
//   }
//   bool InvokeCmdCmdGoToClickedPosition(engine::NetworkBehaviour& self, engine::NetReader& in) {
//     if (!commandHandlerMayRun(self, msg::CmdGoToClickedPosition)) return true;
//     const glm::vec3 position = in.readVector();
//     if (!in.finish()) return false;
//     static_cast<CharacterMultiplayer&>(self).CmdGoToClickedPosition(position);
//     return true;
//   }
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"
#include "engine/net/NetBuffer.h"
#include "engine/net/NetProtocol.h"
#include "game/network_battle/NetworkMessages.h"

namespace engine {
class GameObject;
class NetworkBehaviour;
class World;
}

namespace game {

/// An object reference argument: the referenced object's id, 0 for none.
struct NetObjectRef {
  std::uint32_t netId = 0;
  bool operator==(const NetObjectRef&) const = default;
};

/// The reference to a networked object as it travels (0 for none or an object that is not networked).
NetObjectRef refOf(const engine::GameObject* object);
/// The object a received reference names in `world`, or nullptr (none, or not on this program).
engine::GameObject* objectOf(engine::World& world, NetObjectRef ref);

/// One argument value; the alternative must match the table's type (ObjectRef and ObjectId both take
/// NetObjectRef).
using NetArg = std::variant<float, glm::vec3, glm::quat, engine::Color, std::int32_t, bool, std::string, NetObjectRef>;

/// Writes a whole message: header (length 0, type), identifier, object id, arguments. Throws
/// std::invalid_argument when the arguments do not match the table.
void writeMessage(engine::NetWriter& out, const MessageEntry& entry, std::uint32_t objectId,
                  const std::vector<NetArg>& args);
void writeArgument(engine::NetWriter& out, ArgType type, const NetArg& value);
/// Reads a message's arguments in table order; nullopt (the reason in `in`) when they cannot be read.
std::optional<std::vector<NetArg>> readArguments(engine::NetReader& in, const MessageEntry& entry);

enum class SendRoute {
  Refused,  // wrong side: logged, nothing sent
  RunHere,  // the host: the caller runs the command's body at once
  Sent,
};

/// A command sender: "Command function <name> called on server." when this program has no client side;
/// RunHere on a host; otherwise the message goes to the server.
SendRoute sendCommand(engine::NetworkBehaviour& self, const MessageEntry& entry, const std::vector<NetArg>& args);
/// A remote-call sender: "RPC Function <name> called on client." when this program has no server side;
/// otherwise every client runs it (the host's own at once). True when sent.
bool sendRpc(engine::NetworkBehaviour& self, const MessageEntry& entry, const std::vector<NetArg>& args);

/// A command handler's gate: "Command <name> called on client." (false) when there is no server side.
bool commandHandlerMayRun(engine::NetworkBehaviour& self, const MessageEntry& entry);
/// A remote-call handler's gate: "RPC <name> called on server." (false) when there is no client side.
bool rpcHandlerMayRun(engine::NetworkBehaviour& self, const MessageEntry& entry);

/// Registers the handler of `entry` for behaviours of class T.
template <class T>
void registerHandler(const MessageEntry& entry, engine::NetHandler handler) {
  engine::NetCallEntry call;
  call.name = std::string(entry.name);
  call.kind = entry.kind == MessageKind::Command ? engine::NetCallKind::Command : engine::NetCallKind::RemoteCall;
  call.identifier = entry.identifier;
  call.type = std::type_index(typeid(T));
  call.handler = handler;
  engine::NetClassRegistry::global().addHandler(std::move(call));
}

/// The four networked classes, for the compatibility check.
void registerNetworkedClasses();

}  // namespace game
