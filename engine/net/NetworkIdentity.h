#pragma once
// Marks an object as networked: the server gives it an id that every program shares, an owner
// connection, and the programs' roles towards it. Put it on the root of a template that is spawned.
#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class NetworkBehaviour;

class NetworkIdentity : public Component {
 public:
  /// The spawnable template this object is a copy of; filled in when the template is registered.
  std::string assetId;

  /// No connection owns the object (the server's own objects).
  static constexpr int kNoOwner = -1;

  /// The id the server gave the object, the same on every program; 0 before it is spawned.
  std::uint32_t netId() const { return netId_; }
  /// This program's server side holds the object.
  bool isServer() const { return isServer_; }
  /// This program's client side holds the object (on a host both are true).
  bool isClient() const { return isClient_; }
  /// The object is the player object of this program's client.
  bool isLocalPlayer() const { return isLocalPlayer_; }
  /// This program's client owns the object (commands on it are accepted from here).
  bool hasAuthority() const { return hasAuthority_; }
  /// Server side: the connection that owns the object, or kNoOwner.
  int ownerConnection() const { return owner_; }
  /// The spawnable template the object was made from (how clients make their copy).
  const std::string& templatePath() const { return templatePath_; }

  /// The object's networked behaviours in component order (its state is serialised in this order).
  const std::vector<NetworkBehaviour*>& behaviours() const { return behaviours_; }
  /// The first networked behaviour of exactly this type, or nullptr.
  NetworkBehaviour* behaviourOfType(std::type_index type) const;

  void awake() override;
  void onDestroy() override;

 private:
  friend class NetworkSystem;
  void collectBehaviours();

  std::uint32_t netId_ = 0;
  int owner_ = kNoOwner;
  bool isServer_ = false;
  bool isClient_ = false;
  bool isLocalPlayer_ = false;
  bool hasAuthority_ = false;
  std::string templatePath_;
  std::vector<NetworkBehaviour*> behaviours_;
  std::vector<std::type_index> behaviourTypes_;
};

}  // namespace engine
