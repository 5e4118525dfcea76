/*
 * Enters a collider into its world's physics when it is enabled, and takes it out on disable,
 * destroy or deletion if it still has a proxy.
 */
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Simulation.h"

namespace engine {

Collider::~Collider() {
  if (proxy_) proxy_->sim->removeCollider(*this);
}

// Looks at the collider's own object first, then upwards; a disabled body is passed over and the
// search continues.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    for (const auto& component : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(component.get()); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void Collider::onEnable() {
  if (inWorld()) PhysicsWorld::of(world()).add(*this);
}

void Collider::onDisable() {
  if (proxy_) proxy_->sim->removeCollider(*this);
}

void Collider::onDestroy() {
  if (proxy_) proxy_->sim->removeCollider(*this);
}

}  // namespace engine
