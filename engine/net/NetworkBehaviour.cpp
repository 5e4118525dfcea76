/*
 * Answers questions about id and roles through the NetworkIdentity on the object or a parent, and
 * hands outgoing messages to the world's NetworkSystem along with the behaviour that sends them.
 * Without an identity the id is 0 and the roles are false.
 */
#include "engine/net/NetworkBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkSystem.h"

namespace engine {

NetworkIdentity* NetworkBehaviour::identity() const {
  // Only a found identity is remembered; after a null result the next call searches again, so an
  // identity added later is still picked up.
  if (!identity_) identity_ = gameObject().getComponentInParent<NetworkIdentity>();
  return identity_;
}

std::uint32_t NetworkBehaviour::netId() const {
  auto* id = identity();
  return id ? id->netId() : 0;
}
bool NetworkBehaviour::isServer() const {
  auto* id = identity();
  return id && id->isServer();
}
bool NetworkBehaviour::isClient() const {
  auto* id = identity();
  return id && id->isClient();
}
bool NetworkBehaviour::isLocalPlayer() const {
  auto* id = identity();
  return id && id->isLocalPlayer();
}
bool NetworkBehaviour::hasAuthority() const {
  auto* id = identity();
  return id && id->hasAuthority();
}

void NetworkBehaviour::sendCommandMessage(NetWriter& message, std::string_view name) {
  NetworkSystem::of(world()).queueCommand(*this, message, name);
}

void NetworkBehaviour::sendRpcMessage(NetWriter& message, std::string_view name) {
  NetworkSystem::of(world()).queueRpc(*this, message, name);
}

}  // namespace engine
