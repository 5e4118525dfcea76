#pragma once
// A world with a navigation ground, obstacles and agents placed in code, stepped at 60 frames a second.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Physics.h"

namespace nav_test {

constexpr double kFrame = 1.0 / 60.0;

class NavFixture : public ::testing::Test {
 protected:
  engine::World world;

  /// A flat walkable ground of `sizeX` × `sizeZ` units centred on `centre`.
  engine::GameObject& ground(float sizeX, float sizeZ, glm::vec3 centre = glm::vec3(0.0f)) {
    auto& obj = world.createObject("Ground");
    obj.transform().setPosition(centre);
    obj.transform().setLocalScale({sizeX / 10.0f, 1.0f, sizeZ / 10.0f});
    obj.addComponent<engine::MeshCollider>();
    obj.addComponent<engine::NavMeshSource>();
    return obj;
  }

  /// A box obstacle standing on the ground, `size` across and 2 high.
  engine::GameObject& wall(const std::string& name, glm::vec3 centre, glm::vec3 size) {
    auto& obj = world.createObject(name);
    obj.transform().setPosition(centre + glm::vec3(0, size.y / 2.0f, 0));
    obj.addComponent<engine::BoxCollider>().size = size;
    obj.addComponent<engine::NavMeshSource>().kind = engine::NavMeshSourceKind::Obstacle;
    return obj;
  }

  engine::NavMeshAgent& agent(const std::string& name, glm::vec3 position) {
    auto& obj = world.createObject(name);
    obj.transform().setPosition(position);
    return obj.addComponent<engine::NavMeshAgent>();
  }

  engine::NavCrowd& crowd() { return engine::NavCrowd::of(world); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(kFrame);
  }

  /// Steps until `done` holds or `maxFrames` have run; the number of frames run.
  template <class Done>
  int framesUntil(Done done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return i;
      world.frame(kFrame);
    }
    return maxFrames;
  }
};

inline float flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace nav_test
