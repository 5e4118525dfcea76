#pragma once
// The framing every program of a match speaks, and the table of networked classes and their message
// handlers.
//
// An ENet packet carries one or more messages back to back. Every message starts with a 16-bit length
// (the whole message in bytes, these four header bytes included; the sender writes 0 and the platform
// fills it in) and a 16-bit message type, little-endian. Types 2 (remote call) and 5 (command) carry the
// game's own messages: packed identifier, packed object id, arguments. The others are the platform's.
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class NetReader;
class NetworkBehaviour;

/// Bumped whenever the framing or a platform message changes; both programs must agree.
inline constexpr std::uint32_t kNetProtocolVersion = 2;
/// A message never exceeds this (its length field is 16 bits).
inline constexpr std::size_t kMaxNetMessage = 0xFFFF;

enum class NetMessageType : std::uint16_t {
  Hello = 1,        // client → server: protocol version, networked class names with their channels, and
                    // a flag byte, then (flag 1) the match id and ticket of the place it comes back to
  RemoteCall = 2,   // server → clients
  Welcome = 3,      // server → client: accepted, the client's connection id, the match id, its ticket
  Refused = 4,      // server → client: why the connection is refused (text)
  Command = 5,      // client → server
  Spawn = 6,        // server → clients: object id, flags, template, position, rotation, full state
  Unspawn = 7,      // server → clients: object id
  Sync = 8,         // server → clients: object id, changed state of its networked behaviours
  OwnerState = 9,   // owning client → server: object id, what only the owner keeps (its gold)
};

/// The word ENet carries with a disconnect.
enum class NetDisconnect : std::uint32_t {
  Lost = 0,      // a timeout, or a side that vanished: the player may come back
  Ended = 1,     // stopped on purpose (the host ended the match, the player left, a refusal)
  Replaced = 2,  // the player came back on another connection, which holds its place now
};

enum class NetCallKind { Command, RemoteCall };

/// Reads a message's arguments and runs its body (or logs, when it arrived on the wrong side). Returns
/// false when the arguments could not be read; the body has then not run.
using NetHandler = bool (*)(NetworkBehaviour& target, NetReader& args);

struct NetCallEntry {
  std::string name;
  NetCallKind kind = NetCallKind::Command;
  std::uint32_t identifier = 0;
  std::type_index type = std::type_index(typeid(void));
  NetHandler handler = nullptr;
};

/// The networked classes of the program and the handlers of their messages, registered at start-up
/// (before any world connects) and read-only after that, like the component type registry.
class NetClassRegistry {
 public:
  static NetClassRegistry& global();

  /// Registers a networked class for the compatibility check (the same name twice is kept once).
  void addClass(std::string name, int channels = 0);
  /// Registers the handler of one message under its identifier, for behaviours of `type`.
  void addHandler(NetCallEntry entry);

  const NetCallEntry* find(std::uint32_t identifier) const {
    auto it = byId_.find(identifier);
    return it == byId_.end() ? nullptr : &it->second;
  }
  /// "name:channels" of every class, sorted: what the two programs compare on connect.
  const std::vector<std::string>& classSignature() const { return signature_; }

 private:
  std::unordered_map<std::uint32_t, NetCallEntry> byId_;
  std::vector<std::string> signature_;
};

}  // namespace engine
