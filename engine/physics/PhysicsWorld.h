#pragma once
// The physics world of one World: every enabled collider and body, stepped once per physics step.
// It joins the world's systems when the first collider or body is switched on; ray casts of a world that
// has none hit nothing.
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace physics::detail {
struct Simulation;
}

class PhysicsWorld final : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The world's physics world, added to its systems on first use.
  static PhysicsWorld& of(World& world);

  /// One physics step: transforms to the physics world, forces, motion, body poses back to their
  /// transforms, then onTriggerEnter for the trigger contacts that started in this step.
  void fixedStep(World& world) override;
  /// A new frame: collider fields (sizes, centres, triggers) changed since the last look are read.
  void beginFrame(World& world) override;

  /// Brings every collider and body to where its transform (and its fields) now put it. Ray casts and
  /// steps do this themselves.
  void syncTransforms();

  bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = physics::kInfinity);
  std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = physics::kInfinity);

  /// Gravity in world units per second squared; (0, -9.81, 0) by default.
  glm::vec3 gravity() const;
  void setGravity(const glm::vec3& gravity);

  /// Colliders and bodies currently taking part (switched on, on active objects).
  std::size_t colliderCount() const;
  std::size_t bodyCount() const;
  /// Colliders the last sync looked at because their transforms (or parents') had moved.
  std::size_t movedCollidersLastSync() const;

  // Called by the components.
  void add(Collider& collider);
  void remove(Collider& collider);
  void add(Rigidbody& body);
  void remove(Rigidbody& body);

 private:
  std::unique_ptr<physics::detail::Simulation> sim_;
};

}  // namespace engine
