/*
 * Gives physics tests a fresh world and short calls to fill it. The collider and camera helpers
 * build on one that creates a named object at a position, and they return the new component so a
 * test can set further fields. Time only passes when a test runs steps or calls the world's frame
 * itself, so casts made before that see the scene exactly as placed.
 */
#pragma once
// A world with helpers to place colliders, bodies and cameras in code.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace physics_test {

constexpr double kStep = 0.02;

class PhysicsFixture : public ::testing::Test {
 protected:
  engine::World world;

  // The position is set after the parent is attached and is in world space, so a child lands at
  // the given point wherever its parent is. Use setLocalPosition afterwards for an offset from the
  // parent.
  engine::GameObject& object(const std::string& name, glm::vec3 position = glm::vec3(0.0f),
                             engine::Transform* parent = nullptr) {
    auto& obj = world.createObject(name, parent);
    obj.transform().setPosition(position);
    return obj;
  }

  engine::BoxCollider& box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f)) {
    auto& c = object(name, position).addComponent<engine::BoxCollider>();
    c.size = size;
    return c;
  }

  engine::SphereCollider& sphere(const std::string& name, glm::vec3 position, float radius = 0.5f) {
    auto& c = object(name, position).addComponent<engine::SphereCollider>();
    c.radius = radius;
    return c;
  }

  engine::Camera& camera(glm::vec3 position, glm::vec3 eulerDegrees, bool orthographic = false) {
    auto& obj = object("Main Camera", position);
    obj.setTag("MainCamera");
    obj.transform().setEulerAngles(eulerDegrees);
    auto& cam = obj.addComponent<engine::Camera>();
    cam.orthographic = orthographic;
    return cam;
  }

  /// The object the ray hits first, or "" for none.
  std::string firstHit(glm::vec3 origin, glm::vec3 direction, float maxDistance = engine::physics::kInfinity) {
    engine::RaycastHit hit;
    if (!engine::physics::raycast(world, engine::Ray{origin, direction}, hit, maxDistance)) return "";
    return hit.gameObject()->name();
  }

  void steps(int n) {
    for (int i = 0; i < n; ++i) world.frame(kStep);
  }
};

}  // namespace physics_test
