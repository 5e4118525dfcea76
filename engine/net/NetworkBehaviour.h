#pragma once
// A behaviour of a networked object: its roles, the senders of its commands and remote calls, and the
// replicated state it serialises. The object needs a NetworkIdentity.
//
// Replicated values are changed through setters that store the value and mark its dirty bit
// (setDirtyBit). At each sync interval the server asks every object with dirty bits for onSerialize
// (initialState false) and the clients read it back with onDeserialize; an object appearing on a client
// carries its full state (initialState true).
#include <cstdint>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace engine {

class NetReader;
class NetWriter;
class NetworkIdentity;

class NetworkBehaviour : public Behaviour {
 public:
  NetworkIdentity* identity() const;
  /// The object id shared by every program (0 before the object is spawned).
  std::uint32_t netId() const;
  bool isServer() const;
  bool isClient() const;
  bool isLocalPlayer() const;
  bool hasAuthority() const;

  /// Called on the server side when the object is spawned.
  virtual void onStartServer() {}
  /// Called on the client side when the object appears there (on a host too), before its first frame.
  virtual void onStartClient() {}
  /// Called when the object turns out to be this program's player object, before its first frame.
  virtual void onStartLocalPlayer() {}
  /// Called on the client that owns the object, before its first frame.
  virtual void onStartAuthority() {}

  /// Writes the replicated state: everything when `initialState`, otherwise what the dirty bits mark.
  virtual void onSerialize(NetWriter& out, bool initialState) {
    (void)out;
    (void)initialState;
  }
  /// Reads what onSerialize wrote. A decoding problem shows in the reader; apply nothing then.
  virtual void onDeserialize(NetReader& in, bool initialState) {
    (void)in;
    (void)initialState;
  }

  /// Server: what a program joining the match needs beyond the replicated values (lives that every
  /// program wears down on its own, an owner's gold); sent with the objects to a joining or rejoining
  /// client. Read back by onDeserializeCatchUp; write nothing when there is nothing.
  virtual void onSerializeCatchUp(NetWriter& out) { (void)out; }
  virtual void onDeserializeCatchUp(NetReader& in) { (void)in; }
  /// Owning client: values that only the owner keeps (its gold), sent to the server whenever they change
  /// so that it can give them back to the player after a drop. The server reads them with
  /// onDeserializeOwnerState and must check them.
  virtual void onSerializeOwnerState(NetWriter& out) { (void)out; }
  virtual void onDeserializeOwnerState(NetReader& in) { (void)in; }

  /// Bits of the replicated values changed since the last sync.
  std::uint32_t syncVarDirtyBits() const { return dirtyBits_; }
  void setDirtyBit(std::uint32_t bits) { dirtyBits_ |= bits; }
  void clearAllDirtyBits() { dirtyBits_ = 0; }

  /// Hands a written command to the platform (the sender has checked the program's side).
  void sendCommandMessage(NetWriter& message, std::string_view name);
  /// Hands a written remote call to the platform: every client runs it, the host's own client at once.
  void sendRpcMessage(NetWriter& message, std::string_view name);

 private:
  mutable NetworkIdentity* identity_ = nullptr;
  std::uint32_t dirtyBits_ = 0;
};

}  // namespace engine
