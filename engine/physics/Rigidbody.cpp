/*
 * Keeps a body's velocity and pushes on the component and passes velocity on to Bullet while the
 * body has a proxy. Without a proxy, velocity lives in velocity_ alone; with one, Bullet's value
 * is the one read back. Enabling adds the body to its world's physics, and disabling, destroying
 * or destructing takes it out.
 */
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Simulation.h"

namespace engine {

namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string text(const glm::vec3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace

Rigidbody::~Rigidbody() {
  if (proxy_) proxy_->sim->removeBody(*this);
}

glm::vec3 Rigidbody::velocity() const {
  return proxy_ ? physics::detail::toGlm(proxy_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
  if (!finite(v)) {
    log::warning("Rigidbody on \"" + physics::detail::objectPath(gameObject()) + "\": velocity " + text(v) +
                 " is not finite; ignored");
    return;
  }
  velocity_ = v;
  if (proxy_) proxy_->body->setLinearVelocity(physics::detail::toBt(v));
}

// Nothing reaches Bullet here: each mode adds to its own sum, so forces of 3 and 4 in one mode
// leave 7 pending.
void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
  if (!finite(force)) {
    log::warning("Rigidbody on \"" + physics::detail::objectPath(gameObject()) + "\": force " + text(force) +
                 " is not finite; ignored");
    return;
  }
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: pendingImpulse_ += force; break;
    case ForceMode::VelocityChange: pendingVelocityChange_ += force; break;
  }
}

// Turned by the rotation at the time of the call; turning the object later does not redirect it.
void Rigidbody::addRelativeForce(const glm::vec3& force, ForceMode mode) {
  addForce(transform().rotation() * force, mode);
}

void Rigidbody::setKinematic(bool kinematic) {
  isKinematic = kinematic;
  // Switching back to dynamic leaves the velocity as it is; the one held before going kinematic is
  // not restored.
  if (!kinematic) return;
  velocity_ = glm::vec3(0.0f);
  if (proxy_) {
    proxy_->body->setLinearVelocity(btVector3(0, 0, 0));
    proxy_->body->setAngularVelocity(btVector3(0, 0, 0));
  }
}

void Rigidbody::onEnable() {
  if (inWorld()) PhysicsWorld::of(world()).add(*this);
}

void Rigidbody::onDisable() {
  if (proxy_) proxy_->sim->removeBody(*this);
}

void Rigidbody::onDestroy() {
  if (proxy_) proxy_->sim->removeBody(*this);
}

}  // namespace engine
