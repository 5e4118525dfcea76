// What navigation sources put into the mesh: walkable ground from a collider or, without one, from the
// mesh renderer; obstacles of every collider shape cutting holes; triggers and switched-off sources nothing.
#include <gtest/gtest.h>

#include "NavFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace nav_test {
namespace {

// Whether the mesh has a point within 0.3 units (across) of `at`.
bool onMesh(engine::NavCrowd& crowd, glm::vec3 at) {
  glm::vec3 found;
  return crowd.samplePosition(at, 0.3f, found) && flat(found, at) < 0.3f;
}

TEST_F(NavFixture, GroundFromAMeshRendererAloneIsWalkable) {
  auto& obj = world.createObject("Painted ground");
  obj.transform().setLocalScale({2, 1, 2});
  obj.addComponent<engine::MeshRenderer>().mesh = engine::MeshKind::Plane;
  obj.addComponent<engine::NavMeshSource>();
  EXPECT_TRUE(onMesh(crowd(), {0, 0, 0}));
  EXPECT_TRUE(onMesh(crowd(), {8, 0, -8}));
  EXPECT_FALSE(onMesh(crowd(), {12, 0, 0}));
}

TEST_F(NavFixture, ObstaclesOfEveryShapeCutHolesAndTriggersDoNot) {
  ground(40, 20);
  struct Shape {
    const char* name;
    float x;
    std::function<void(engine::GameObject&)> add;
    bool hole;
  };
  const Shape shapes[] = {
      {"box", -15, [](auto& o) { o.template addComponent<engine::BoxCollider>().size = {2, 2, 2}; }, true},
      {"sphere", -9, [](auto& o) { o.template addComponent<engine::SphereCollider>().radius = 1.0f; }, true},
      {"standing capsule", -3, [](auto& o) { o.template addComponent<engine::CapsuleCollider>().radius = 1.0f; }, true},
      {"lying capsule", 3,
       [](auto& o) {
         auto& c = o.template addComponent<engine::CapsuleCollider>();
         c.radius = 0.8f;
         c.height = 6.0f;
         c.direction = 2;
       },
       true},
      {"cube mesh", 9, [](auto& o) { o.template addComponent<engine::MeshCollider>().mesh = engine::MeshKind::Cube; }, true},
      {"trigger box", 15,
       [](auto& o) {
         auto& c = o.template addComponent<engine::BoxCollider>();
         c.size = {2, 2, 2};
         c.isTrigger = true;
       },
       false},
  };
  for (const Shape& s : shapes) {
    auto& obj = world.createObject(s.name);
    obj.transform().setPosition({s.x, 1.0f, 0});
    if (std::string(s.name) == "cube mesh") obj.transform().setLocalScale({2, 2, 2});
    s.add(obj);
    obj.addComponent<engine::NavMeshSource>().kind = engine::NavMeshSourceKind::Obstacle;
  }
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(onMesh(crowd(), {s.x, 0, 0}), !s.hole);
    EXPECT_TRUE(onMesh(crowd(), {s.x, 0, 6})) << "the hole is wider than the shape";
  }
  // The lying capsule runs along z: its hole reaches 2 units out, a standing one of the same radius does not.
  EXPECT_FALSE(onMesh(crowd(), {3, 0, 2.2f}));
  EXPECT_TRUE(onMesh(crowd(), {-3, 0, 2.2f}));
}

TEST_F(NavFixture, ASourceSwitchedOffLeavesTheMeshAtTheNextStep) {
  ground(20, 20);
  auto& block = wall("Block", {0, 0, 0}, {4, 2, 4});
  EXPECT_FALSE(onMesh(crowd(), {0, 0, 0}));
  block.getComponent<engine::NavMeshSource>()->setEnabled(false);
  frames(1);
  EXPECT_TRUE(onMesh(crowd(), {0, 0, 0}));
  engine::log::Capture log;
  auto& bare = world.createObject("Bare");
  bare.addComponent<engine::NavMeshSource>();
  frames(1);
  EXPECT_TRUE(log.contains("NavMeshSource on \"Bare\": no solid collider and no mesh renderer"));
}

}  // namespace
}  // namespace nav_test
