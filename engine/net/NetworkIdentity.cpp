/*
 * Keeps the list of networked behaviours under an object and tells the world's NetworkSystem, if
 * there is one, when the identity wakes or goes away.
 */
#include "engine/net/NetworkIdentity.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkSystem.h"

namespace engine {

NetworkBehaviour* NetworkIdentity::behaviourOfType(std::type_index type) const {
  // The two vectors share their indices. The match is exact, so a class derived from `type` is not
  // found.
  for (std::size_t i = 0; i < behaviourTypes_.size(); ++i)
    if (behaviourTypes_[i] == type) return behaviours_[i];
  return nullptr;
}

void NetworkIdentity::awake() {
  // Must come first, so that the behaviour list is filled when the system applies roles.
  collectBehaviours();
  if (inWorld())
    if (auto* net = world().system<NetworkSystem>()) net->applyPendingRoles(*this);
}

void NetworkIdentity::onDestroy() {
  // An id of 0 means the object was never spawned, so there is nothing to report.
  if (netId_ != 0 && inWorld())
    if (auto* net = world().system<NetworkSystem>()) net->identityDestroyed(*this);
}

void NetworkIdentity::collectBehaviours() {
  behaviours_ = gameObject().getComponentsInChildren<NetworkBehaviour>(true);
  behaviourTypes_.clear();
  for (auto* b : behaviours_) behaviourTypes_.emplace_back(typeid(*b));
}

}  // namespace engine
