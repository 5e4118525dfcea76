#pragma once
// Colliders, bodies and ray casts. Bullet does the work behind this header; no Bullet type leaves engine/.
// Units are world units and seconds of game time; bodies move in the physics step (0.02 s).
#include <limits>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

class Rigidbody;
class World;

/// Base of every collider: a shape in the object's local space that follows the object's transform.
class Collider : public Component {
 public:
  /// Level data: a trigger reports contacts (onTriggerEnter) instead of blocking bodies.
  bool isTrigger = false;
  /// Level data: centre of the shape in the object's local space.
  glm::vec3 center{0.0f};

  /// The body on this object or the nearest parent, or nullptr.
  Rigidbody* attachedRigidbody() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};

class BoxCollider final : public Collider {
 public:
  /// Full extents in local units.
  glm::vec3 size{1.0f};
};

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;
};

/// A capsule along local axis `direction` (0 = x, 1 = y, 2 = z); `height` includes both caps.
class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
};

/// A static triangle mesh (ground, terrain): a built-in mesh kind or a mesh file, as MeshRenderer has.
class MeshCollider final : public Collider {
 public:
  MeshKind mesh = MeshKind::Plane;
  std::string meshFile;
};

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class Rigidbody final : public Component {
 public:
  // Level data.
  float mass = 1.0f;
  /// Linear damping per second.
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

/// The first enabled collider the ray hits within maxDistance; false when none (or the ray is invalid).
/// Triggers are hit too, as solid colliders are.
bool raycast(World& world, const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity);
/// Every hit along the ray, nearest first.
std::vector<RaycastHit> raycastAll(World& world, const Ray& ray, float maxDistance = kInfinity);

}  // namespace physics
}  // namespace engine
