#pragma once
// Colliders, bodies and ray casts. Bullet does the work behind this header; no Bullet type leaves engine/.
// Units are world units and seconds of game time; bodies move in the physics step (0.02 s).
//
// Rules of the physics world:
// - Every enabled collider of an active object takes part; a disabled one, or one whose object is
//   switched off or removed, leaves at once and comes back when switched on again.
// - A collider follows its object's transform: moves, turns and scales made by game code count from the
//   next physics step or ray cast, with no frame in between.
// - A collider whose size works out at zero (zero extents, zero radius, zero scale, no triangles, or a
//   non-finite transform) is kept but never hit and never touches anything, until it has a size again.
// - Rays hit triggers exactly as they hit solid colliders. A ray that starts inside a box, sphere or
//   capsule does not hit it; mesh colliders are hit from either side of their triangles.
// - A trigger contact starts when a trigger collider and another collider (solid or trigger, with or
//   without bodies) are found touching after a physics step while they were not after the one before.
//   onTriggerEnter then runs once on the enabled behaviours of each side's object (and of that side's
//   body object, when the body sits on a parent). Colliders of one object or of one body never touch.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
class World;

namespace physics::detail {
struct ColliderProxy;
struct BodyProxy;
struct Simulation;
}  // namespace physics::detail

/// Base of every collider: a shape in the object's local space that follows the object's transform.
class Collider : public Component {
 public:
  static constexpr bool kLiveSet = true;  // the world keeps their live set (World::componentSet)
  ~Collider() override;

  /// Level data: a trigger reports contacts (onTriggerEnter) instead of blocking bodies.
  bool isTrigger = false;
  /// Level data: centre of the shape in the object's local space.
  glm::vec3 center{0.0f};

  /// The body on this object or the nearest parent, or nullptr.
  Rigidbody* attachedRigidbody() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  friend struct physics::detail::Simulation;
  physics::detail::ColliderProxy* proxy_ = nullptr;
};

class BoxCollider final : public Collider {
 public:
  /// Full extents in local units. A box with one or two zero sides is a flat box, still hit.
  glm::vec3 size{1.0f};
};

/// A sphere; its radius grows with the largest of the object's three scales.
class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;
};

/// A capsule along local axis `direction` (0 = x, 1 = y, 2 = z); `height` includes both caps. Its radius
/// grows with the larger of the two scales across that axis.
class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
};

/// A static triangle mesh (ground, terrain): a built-in mesh kind or a mesh file, as MeshRenderer has.
/// It never gives its body a shape: on a moving body it follows the body's transform as a fixed obstacle.
class MeshCollider final : public Collider {
 public:
  MeshKind mesh = MeshKind::Plane;
  std::string meshFile;
};

/// How a push changes the velocity: Force (newtons over one step) and Acceleration (units/s² over one
/// step) are spread over the step like gravity; Impulse (Δv = push / mass) and VelocityChange (Δv = push)
/// are added whole at the start of the next step.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  // Level data.
  /// Not above 0: reported, and 0.001 is used.
  float mass = 1.0f;
  /// Linear damping per second: each step keeps (1 - drag × 0.02) of the velocity.
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  /// Moved only by its transform (and so by its parents), never by forces.
  bool isKinematic = false;

  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  /// A force in world axes applied over the next physics step.
  void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  /// A force in the object's own axes applied over the next physics step.
  void addRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void setKinematic(bool kinematic);

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  friend struct physics::detail::Simulation;
  physics::detail::BodyProxy* proxy_ = nullptr;
  // Pushes waiting for the next physics step, in world axes.
  glm::vec3 pendingForce_{0.0f};
  glm::vec3 pendingAcceleration_{0.0f};
  glm::vec3 pendingImpulse_{0.0f};
  glm::vec3 pendingVelocityChange_{0.0f};
  // The velocity while the body is out of the physics world.
  glm::vec3 velocity_{0.0f};
};

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  /// Surface normal at the hit point, unit length.
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;

  GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
  Transform* transform() const { return collider ? &collider->transform() : nullptr; }
  Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
};

namespace physics {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// The first enabled collider the ray hits within maxDistance; false when none (or the ray is invalid:
/// a zero or non-finite direction, a non-finite origin, or a maxDistance that is not above 0).
/// Triggers are hit too, as solid colliders are.
bool raycast(World& world, const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity);
/// Every hit along the ray (the first one of each collider), nearest first.
std::vector<RaycastHit> raycastAll(World& world, const Ray& ray, float maxDistance = kInfinity);

}  // namespace physics
}  // namespace engine
