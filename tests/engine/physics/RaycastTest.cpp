// Ray casts against colliders: which collider is hit first, where, and which never are.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace physics_test {
namespace {

using engine::physics::raycast;
using engine::physics::raycastAll;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr glm::vec3 kForward{0, 0, 1};
constexpr glm::vec3 kDown{0, -1, 0};

class RaycastTest : public PhysicsFixture {};

TEST_F(RaycastTest, NearestOfSeveralCollidersWins) {
  // Created far to near, so creation order cannot be what decides.
  box("far", {0, 0, 15});
  // The default radius of 0.5 gives the sphere the same depth as the unit boxes, so all three
  // differ only in how far away they are.
  sphere("middle", {0, 0, 10});
  box("near", {0, 0, 5});
  engine::RaycastHit hit;
  ASSERT_TRUE(raycast(world, {{0, 0, 0}, kForward}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "near");
  // The unit box centred at z = 5 has its near face at 4.5, and the normal there points back
  // toward the ray's origin.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(glm::distance(hit.point, glm::vec3(0, 0, 4.5f)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(0, 0, -1)), 0.0f, 1e-4f);
  EXPECT_EQ(hit.collider, hit.gameObject()->getComponent<engine::Collider>());
  EXPECT_EQ(hit.rigidbody(), nullptr);

  // From the other side the order turns round.
  EXPECT_EQ(firstHit({0, 0, 30}, -kForward), "far");
  // Starting at z = 7.5 puts the near box behind the origin, and colliders behind a ray do not
  // count.
  EXPECT_EQ(firstHit({0, 0, 7.5f}, kForward), "middle");
}

// One collider shape and the hit expected on it. The test places the object at (0, 0, 10) before
// make runs, so the distances are worked out from there. The normal need not be unit length, since
// the test normalizes it. As make is a plain function pointer, its lambdas cannot capture
// anything.
struct ShapeCase {
  const char* name;
  void (*make)(engine::GameObject&);
  glm::vec3 origin;
  glm::vec3 direction;
  float distance;
  glm::vec3 normal;
};

// Off-axis origins show that the true surface is met. The sphere of radius 1 is struck 0.6 above
// its centre, where its surface is sqrt(1 - 0.36) = 0.8 in front, so the distance is 10 - 0.8 =
// 9.2 and the normal (0, 0.6, -0.8). The two plane cases show that a flat mesh is hit from both
// sides, with the normal turned to face the ray.
const ShapeCase kShapes[] = {
    {"box", [](engine::GameObject& o) { o.addComponent<engine::BoxCollider>().size = {2, 2, 2}; }, {0.3f, 0.2f, 0}, kForward, 9.0f, {0, 0, -1}},
    {"sphere", [](engine::GameObject& o) { o.addComponent<engine::SphereCollider>().radius = 1.0f; }, {0, 0.6f, 0}, kForward, 9.2f, {0, 0.6f, -0.8f}},
    {"capsule along z",
     [](engine::GameObject& o) {
       auto& c = o.addComponent<engine::CapsuleCollider>();
       // Height is the whole length including the round ends, so the tip lies 1.5 before the
       // centre, at 8.5.
       c.height = 3.0f;
       // Direction picks the long axis by index, and 2 is z.
       c.direction = 2;
     },
     {0, 0, 0}, kForward, 8.5f, {0, 0, -1}},
    {"capsule side", [](engine::GameObject& o) { o.addComponent<engine::CapsuleCollider>(); }, {0, 0.3f, 0}, kForward, 9.5f, {0, 0, -1}},
    {"centre offset",
     [](engine::GameObject& o) {
       auto& c = o.addComponent<engine::BoxCollider>();
       // The offset moves the shape but not the object: the centre is at z = 7 and the near face
       // at 6.5.
       c.center = {0, 0, -3};
     },
     {0, 0, 0}, kForward, 6.5f, {0, 0, -1}},
    {"mesh cube",
     [](engine::GameObject& o) {
       // The scale reaches the mesh too, so the unit cube becomes 2 wide and its near face sits at
       // z = 9.
       o.transform().setLocalScale(glm::vec3(2.0f));
       o.addComponent<engine::MeshCollider>().mesh = engine::MeshKind::Cube;
     },
     {0.2f, 0.3f, 0}, kForward, 9.0f, {0, 0, -1}},
    {"mesh plane from above", [](engine::GameObject& o) { o.addComponent<engine::MeshCollider>(); }, {4.9f, 5, 14.9f}, kDown, 5.0f, {0, 1, 0}},
    {"mesh plane from below", [](engine::GameObject& o) { o.addComponent<engine::MeshCollider>(); }, {-4.9f, -5, 5.1f}, -kDown, 5.0f, {0, -1, 0}},
    {"mesh quad", [](engine::GameObject& o) { o.addComponent<engine::MeshCollider>().mesh = engine::MeshKind::Quad; }, {0.45f, -0.45f, 0}, kForward, 10.0f, {0, 0, -1}},
    {"mesh disc", [](engine::GameObject& o) { o.addComponent<engine::MeshCollider>().mesh = engine::MeshKind::Disc; }, {0, 0.45f, 0}, kForward, 10.0f, {0, 0, -1}},
};

TEST_F(RaycastTest, EveryShapeReportsPointNormalAndDistance) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.name);
    // A world of its own for each case keeps the earlier shapes, which would stand at the same
    // place, out of the ray's path.
    engine::World local;
    auto& obj = local.createObject(c.name);
    obj.transform().setPosition({0, 0, 10});
    c.make(obj);
    engine::RaycastHit hit;
    ASSERT_TRUE(raycast(local, {c.origin, c.direction}, hit));
    EXPECT_EQ(hit.gameObject(), &obj);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(glm::distance(hit.point, c.origin + c.direction * c.distance), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(hit.normal, glm::normalize(c.normal)), 0.0f, 1e-3f);
  }
}

TEST_F(RaycastTest, EdgesOfShapesAreWhereTheyAreDrawn) {
  sphere("ball", {0, 0, 10}, 1.0f);
  object("ground", {0, 0, 0}).addComponent<engine::MeshCollider>();
  object("disc", {20, 0, 10}).addComponent<engine::MeshCollider>().mesh = engine::MeshKind::Disc;
  EXPECT_EQ(firstHit({0, 0.99f, 0}, kForward), "ball");
  EXPECT_EQ(firstHit({0, 1.01f, 0}, kForward), "");
  EXPECT_EQ(firstHit({4.99f, 3, -4.99f}, kDown), "ground");
  EXPECT_EQ(firstHit({5.01f, 3, 0}, kDown), "");
  EXPECT_EQ(firstHit({20.47f, 0, 0}, kForward), "disc");
  EXPECT_EQ(firstHit({20.53f, 0, 0}, kForward), "");
}

// Switches a collider off in several ways and casts right after each change. Disabling and
// deactivating act at once, while destroying waits for the end of the frame.
TEST_F(RaycastTest, DisabledSwitchedOffAndRemovedCollidersAreNotHit) {
  auto& near = box("near", {0, 0, 5});
  box("far", {0, 0, 10});
  // The system exists by now because the boxes added above brought it into being. A world without
  // colliders has none.
  auto* physics = world.system<engine::PhysicsWorld>();
  ASSERT_NE(physics, nullptr);
  EXPECT_EQ(physics->colliderCount(), 2u);

  near.setEnabled(false);
  EXPECT_EQ(firstHit({0, 0, 0}, kForward), "far");
  // A disabled collider leaves the count as well as the casts, and enabling it puts it back.
  EXPECT_EQ(physics->colliderCount(), 1u);
  near.setEnabled(true);
  EXPECT_EQ(firstHit({0, 0, 0}, kForward), "near");

  near.gameObject().setActive(false);
  EXPECT_EQ(firstHit({0, 0, 0}, kForward), "far");
  near.gameObject().setActive(true);
  EXPECT_EQ(firstHit({0, 0, 0}, kForward), "near");

  // A parent switched off takes its children's colliders with it.
  auto& holder = object("holder", {0, 0, 0});
  near.transform().setParent(&holder.transform());
  holder.setActive(false);
  EXPECT_EQ(firstHit({0, 0, 0}, kForward), "far");
  holder.setActive(true);
  EXPECT_EQ(firstHit({0, 0, 0}, kForward), "near");

  // This destroys only the collider component. Its object stays as a child of the holder until the
  // holder is destroyed below.
  world.destroy(near);
  EXPECT_EQ(firstHit({0, 0, 0}, kForward), "near") << "removal happens at the end of the frame";
  world.frame(1.0 / 60);
  EXPECT_EQ(firstHit({0, 0, 0}, kForward), "far");
  world.destroy(holder);
  world.frame(1.0 / 60);
  EXPECT_EQ(firstHit({0, 0, 0}, kForward), "far");
  world.destroy(*world.find("far")->getComponent<engine::Collider>());
  world.frame(1.0 / 60);
  EXPECT_EQ(firstHit({0, 0, 0}, kForward), "");
  EXPECT_EQ(physics->colliderCount(), 0u);
}

// A change of pose and the cast that should notice it. Distances follow from a unit box at z = 10:
// turned 45 degrees, its edge faces the ray half a diagonal nearer, at 10 - sqrt(0.5), about 9.29.
// Each change that narrows or turns the box away has a ray that would have hit without it.
struct PoseCase {
  const char* name;
  void (*pose)(engine::Transform&);
  glm::vec3 origin;
  glm::vec3 direction;
  float distance;  // < 0: a miss
};

// A unit box at (0, 0, 10), changed after it joined the physics world and cast at with no frame between.
const PoseCase kPoses[] = {
    {"stretched along z", [](engine::Transform& t) { t.setLocalScale({1, 1, 4}); }, {0, 0, 0}, kForward, 8.0f},
    {"widened along x, hit off centre", [](engine::Transform& t) { t.setLocalScale({4, 1, 1}); }, {1.8f, 0, 0}, kForward, 9.5f},
    {"narrowed along x, missed off centre", [](engine::Transform& t) { t.setLocalScale({0.5f, 1, 1}); }, {0.3f, 0, 0}, kForward, -1.0f},
    {"turned 45 degrees", [](engine::Transform& t) { t.setEulerAngles({0, 45, 0}); }, {0, 0, 0}, kForward, 10.0f - std::sqrt(0.5f)},
    {"long side turned into the ray's path",
     [](engine::Transform& t) {
       // The turn lays the 3-unit side along z, from 8.5 to 11.5, so the ray travelling along x at
       // z = 11.2 meets the box at x = -0.5, which is 4.5 from its start at -5. With the scale
       // alone the box ends at z = 10.5 and the same ray misses.
       t.setLocalScale({3, 1, 1});
       t.setEulerAngles({0, 90, 0});
     },
     {-5, 0, 11.2f}, {1, 0, 0}, 4.5f},
    {"long side turned away", [](engine::Transform& t) { t.setLocalScale({3, 1, 1}); }, {-5, 0, 11.2f}, {1, 0, 0}, -1.0f},
    {"moved aside", [](engine::Transform& t) { t.setPosition({5, 0, 10}); }, {0, 0, 0}, kForward, -1.0f},
    {"moved onto another ray", [](engine::Transform& t) { t.setPosition({5, 0, 10}); }, {5, 0, 0}, kForward, 9.5f},
    {"mirrored", [](engine::Transform& t) { t.setLocalScale({-2, 1, 1}); }, {0.9f, 0, 0}, kForward, 9.5f},
};

TEST_F(RaycastTest, MovedTurnedAndScaledBoxesAreHitWhereTheyAre) {
  for (const PoseCase& c : kPoses) {
    SCOPED_TRACE(c.name);
    engine::World local;
    auto& obj = local.createObject("box");
    obj.transform().setPosition({0, 0, 10});
    obj.addComponent<engine::BoxCollider>();
    engine::RaycastHit hit;
    // This first cast makes sure the collider is already known in its old pose. The cast after the
    // change then has to pick up the new one by itself, as no frame runs between them.
    ASSERT_TRUE(raycast(local, {{0, 0, 0}, kForward}, hit)) << "before the change";
    c.pose(obj.transform());
    const bool hitIt = raycast(local, {c.origin, c.direction}, hit);
    if (c.distance < 0) {
      EXPECT_FALSE(hitIt);
    } else {
      ASSERT_TRUE(hitIt);
      EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
  }
}

TEST_F(RaycastTest, CollidersFollowTheirParents) {
  // Parent at z = 10, scale 2, turned so that its +x points to world -z: the child sits at z = 8, size 2.
  auto& parent = object("parent", {0, 0, 10});
  parent.transform().setLocalScale(glm::vec3(2.0f));
  parent.transform().setEulerAngles({0, 90, 0});
  auto& child = object("child", {0, 0, 0}, &parent.transform());
  // Replaces the world position given above. One local unit along the parent's x becomes two world
  // units toward -z.
  child.transform().setLocalPosition({1, 0, 0});
  child.addComponent<engine::BoxCollider>();
  engine::RaycastHit hit;
  ASSERT_TRUE(raycast(world, {{0, 0, 0}, kForward}, hit));
  EXPECT_EQ(hit.gameObject(), &child);
  // The child's centre is at z = 8 and its scaled half depth is 1, which puts the near face at 7.
  EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);

  parent.transform().setPosition({0, 0, 20});
  ASSERT_TRUE(raycast(world, {{0, 0, 0}, kForward}, hit));
  EXPECT_NEAR(hit.distance, 17.0f, 1e-3f);

  // Detaching keeps the world pose by default, so the child stays at z = 18 with its face at 17
  // when the parent moves on to 40.
  child.transform().setParent(nullptr);
  parent.transform().setPosition({0, 0, 40});
  ASSERT_TRUE(raycast(world, {{0, 0, 0}, kForward}, hit));
  EXPECT_NEAR(hit.distance, 17.0f, 1e-3f) << "once detached it stays where it was";
}

// Checks the bookkeeping that spares unmoved colliders. A transform with colliders at or below it
// is marked when it really changes, and the next cast re-reads the marked ones and clears the
// marks. The count from the last sync shows how many colliders that touched.
TEST_F(RaycastTest, OnlyCollidersWhoseTransformsChangedAreLookedAtAgain) {
  auto& base = object("base", {0, 0, 10});
  auto& holder = object("holder", {0, 0, 0}, &base.transform());
  auto& box = object("box", {0, 0, 10}, &holder.transform());
  box.addComponent<engine::BoxCollider>();
  sphere("bystander", {5, 0, 10});
  auto& physics = engine::PhysicsWorld::of(world);
  // Casting also brings moved colliders up to date, so each call both measures the distance and
  // resets the marks that the checks below look at.
  auto ray = [&] {
    engine::RaycastHit hit;
    EXPECT_TRUE(raycast(world, {{0, 0, 0}, kForward}, hit));
    return hit.distance;
  };
  // Uses up the marks left by creating and placing the objects, so that only later writes can
  // show.
  ray();

  // Writes of the value already there, as bases make every frame: nothing is marked, nothing re-checked.
  box.transform().setLocalScale(box.transform().localScale());
  box.transform().setPosition(box.transform().position());
  holder.transform().setLocalRotation(holder.transform().localRotation());
  base.transform().setLocalPosition(base.transform().localPosition());
  box.transform().setParent(&holder.transform());
  for (auto* t : {&box.transform(), &holder.transform(), &base.transform()}) EXPECT_FALSE(t->moveMarked());
  EXPECT_NEAR(ray(), 9.5f, 1e-3f);
  EXPECT_EQ(physics.movedCollidersLastSync(), 0u);

  // A real move two parents up reaches the collider, and only it.
  base.transform().setLocalPosition({0, 0, 12});
  // The mark sits on the transform that was written, here two levels above the collider. The box
  // moves from z = 10 to 12 with it, giving 11.5, and the bystander sphere stays out of the count.
  EXPECT_TRUE(base.transform().moveMarked());
  EXPECT_NEAR(ray(), 11.5f, 1e-3f);
  EXPECT_EQ(physics.movedCollidersLastSync(), 1u);
  EXPECT_FALSE(base.transform().moveMarked());
  EXPECT_NEAR(ray(), 11.5f, 1e-3f);
  EXPECT_EQ(physics.movedCollidersLastSync(), 0u);

  // A new parent is a new pose even where the local values stay.
  box.transform().setParent(nullptr, false);
  // Passing false keeps the local values instead of the world pose. The box's local z of 10 now
  // counts from the world origin, so it drops back from 12 to 10 and the distance to 9.5.
  EXPECT_NEAR(ray(), 9.5f, 1e-3f);
  EXPECT_EQ(physics.movedCollidersLastSync(), 1u);
  base.transform().setLocalPosition({0, 0, 30});
  EXPECT_NEAR(ray(), 9.5f, 1e-3f) << "its old parents no longer move it";
  EXPECT_EQ(physics.movedCollidersLastSync(), 0u);

  // Nothing watches a transform without colliders: its moves are not listed at all.
  auto& loose = object("loose");
  loose.transform().setLocalPosition({1, 2, 3});
  EXPECT_FALSE(loose.transform().moveMarked());
}

TEST_F(RaycastTest, TriggersAreHitLikeSolidColliders) {
  // Being a trigger does not hide a collider from casts, nor does it stop a ray from going on to
  // what lies behind it.
  box("trigger", {0, 0, 5}).isTrigger = true;
  box("wall", {0, 0, 10});
  EXPECT_EQ(firstHit({0, 0, 0}, kForward), "trigger");
  const auto all = raycastAll(world, {{0, 0, 0}, kForward});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].gameObject()->name(), "trigger");
  EXPECT_EQ(all[1].gameObject()->name(), "wall");
}

TEST_F(RaycastTest, RaycastAllGivesEachColliderOnceNearestFirst) {
  // Created farthest first, so the sorted result cannot come from creation order.
  box("c", {0, 0, 15});
  auto& mesh = object("mesh cube", {0, 0, 10}).addComponent<engine::MeshCollider>();
  mesh.mesh = engine::MeshKind::Cube;
  box("a", {0, 0, 5});
  const auto all = raycastAll(world, {{0, 0, 0}, kForward});
  std::vector<std::string> names;
  for (const auto& h : all) names.push_back(h.gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "mesh cube", "c"})) << "the cube's far face is not a second hit";
  ASSERT_EQ(all.size(), 3u);
  EXPECT_NEAR(all[1].distance, 9.5f, 1e-3f);
  // The faces are at 4.5, 9.5 and 14.5, so a length of 7 reaches only the first box.
  EXPECT_TRUE(raycastAll(world, {{0, 0, 0}, kForward}, 7.0f).size() == 1u);
}

TEST_F(RaycastTest, LengthIsUnlimitedUnlessGiven) {
  box("near", {0, 0, 10});
  box("distant", {3, 0, 5000});
  // The near face is at 9.5, so the two lengths fall just short of it and just past it.
  EXPECT_EQ(firstHit({0, 0, 0}, kForward, 9.4f), "");
  EXPECT_EQ(firstHit({0, 0, 0}, kForward, 9.6f), "near");
  engine::RaycastHit hit;
  ASSERT_TRUE(raycast(world, {{3, 0, 0}, kForward}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "distant");
  EXPECT_NEAR(hit.distance, 4999.5f, 0.01f);
  // A direction that is not unit length is taken as its direction.
  ASSERT_TRUE(raycast(world, {{0, 0, 0}, {0, 0, 7}}, hit));
  // Distance is measured in world units, not in multiples of the given vector, which would make it
  // about 1.36 here.
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

// Neither the collider around the origin nor the point where the ray leaves it is reported, so
// something can cast from within its own collider and still see ahead.
TEST_F(RaycastTest, ARayStartingInsideAColliderPassesOutOfIt) {
  sphere("around", {0, 0, 0}, 2.0f);
  box("ahead", {0, 0, 10});
  EXPECT_EQ(firstHit({0, 0, 0}, kForward), "ahead");
}

TEST_F(RaycastTest, InvalidRaysHitNothing) {
  box("target", {0, 0, 10});
  // The target stands straight ahead at z = 10, so a row fails if its bad value is ignored or
  // replaced by a usable one. Both casts must refuse the ray, and the single one must leave the
  // hit without a collider.
  const struct {
    const char* name;
    engine::Ray ray;
    float maxDistance;
  } cases[] = {
      {"zero direction", {{0, 0, 0}, {0, 0, 0}}, kInf},
      {"NaN direction", {{0, 0, 0}, {0, kNaN, 1}}, kInf},
      {"infinite direction", {{0, 0, 0}, {0, 0, kInf}}, kInf},
      {"NaN origin", {{kNaN, 0, 0}, kForward}, kInf},
      {"infinite origin", {{0, 0, -kInf}, kForward}, kInf},
      {"zero length", {{0, 0, 0}, kForward}, 0.0f},
      {"negative length", {{0, 0, 0}, kForward}, -5.0f},
      {"NaN length", {{0, 0, 0}, kForward}, kNaN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::RaycastHit hit;
    EXPECT_FALSE(raycast(world, c.ray, hit, c.maxDistance));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_TRUE(raycastAll(world, c.ray, c.maxDistance).empty());
  }
}

// Makes a shape degenerate, runs the simulation beside it, then restores it. The collider must
// stay registered throughout, or there would be nothing to bring back.
TEST_F(RaycastTest, CollidersOfZeroSizeAreKeptButNeverHit) {
  const struct {
    const char* name;
    void (*shrink)(engine::GameObject&);
    void (*restore)(engine::GameObject&);
  } cases[] = {
      {"box of size 0", [](engine::GameObject& o) { o.getComponent<engine::BoxCollider>()->size = glm::vec3(0); },
       [](engine::GameObject& o) { o.getComponent<engine::BoxCollider>()->size = glm::vec3(1); }},
      {"object of scale 0", [](engine::GameObject& o) { o.transform().setLocalScale(glm::vec3(0)); },
       [](engine::GameObject& o) { o.transform().setLocalScale(glm::vec3(1)); }},
      {"position not finite", [](engine::GameObject& o) { o.transform().setPosition({kNaN, 0, 10}); },
       [](engine::GameObject& o) { o.transform().setPosition({0, 0, 10}); }},
      {"sphere of radius 0", [](engine::GameObject& o) { o.addComponent<engine::SphereCollider>().radius = 0; },
       [](engine::GameObject& o) { o.getComponent<engine::SphereCollider>()->radius = 0.5f; }},
      {"capsule of radius 0", [](engine::GameObject& o) { o.addComponent<engine::CapsuleCollider>().radius = 0; },
       [](engine::GameObject& o) { o.getComponent<engine::CapsuleCollider>()->radius = 0.5f; }},
      {"mesh flattened edge on", [](engine::GameObject& o) { o.transform().setLocalScale({1, 0, 1}); },
       [](engine::GameObject& o) { o.transform().setLocalScale({1, 1, 1}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World local;
    auto& obj = local.createObject("target");
    obj.transform().setPosition({0, 0, 10});
    // The case name decides the starting collider: names beginning with "mesh" get a quad, those
    // mentioning a sphere or capsule get none because shrink adds it, and the rest get a box.
    // Renaming a case can therefore change what it tests.
    if (std::string(c.name).starts_with("mesh")) obj.addComponent<engine::MeshCollider>().mesh = engine::MeshKind::Quad;
    else if (std::string(c.name).find("sphere") == std::string::npos && std::string(c.name).find("capsule") == std::string::npos)
      obj.addComponent<engine::BoxCollider>();
    // A trigger body overlapping it, off the ray's path.
    auto& body = local.createObject("body");
    // The default sphere of radius 0.5 spans y from -1.1 to -0.1. It overlaps a unit target, which
    // reaches down to -0.5, yet stays clear of the ray at y = 0.2.
    body.transform().setPosition({0, -0.6f, 10});
    body.addComponent<engine::SphereCollider>().isTrigger = true;
    // Without this the body would fall away during the frames below and no longer touch the
    // target.
    body.addComponent<engine::Rigidbody>().useGravity = false;
    c.shrink(obj);
    engine::RaycastHit hit;
    EXPECT_FALSE(raycast(local, {{0, 0.2f, 0}, kForward}, hit) && hit.gameObject() == &obj);
    // Real steps are needed here, since casts alone would not take the degenerate shape through
    // the simulation next to a body.
    for (int i = 0; i < 3; ++i) local.frame(kStep);
    // The two are the target and the body's sphere, so the degenerate collider is still counted.
    EXPECT_EQ(local.system<engine::PhysicsWorld>()->colliderCount(), 2u);
    c.restore(obj);
    // A collider field changed by code is applied at the next frame or an explicit sync.
    local.system<engine::PhysicsWorld>()->syncTransforms();
    ASSERT_TRUE(raycast(local, {{0, 0.2f, 0}, kForward}, hit));
    EXPECT_EQ(hit.gameObject(), &obj);
  }
}

// Two child colliders share the root's rigidbody. A hit names the child's own collider, while
// rigidbody() finds the body on the parent.
TEST_F(RaycastTest, ABodysCollidersAreHitAsThemselves) {
  auto& root = object("root", {0, 0, 10});
  root.addComponent<engine::Rigidbody>().useGravity = false;
  auto& left = object("left", {-2, 0, 10}, &root.transform());
  auto& leftBox = left.addComponent<engine::BoxCollider>();
  auto& right = object("right", {2, 0, 10}, &root.transform());
  auto& rightBox = right.addComponent<engine::BoxCollider>();
  engine::RaycastHit hit;
  ASSERT_TRUE(raycast(world, {{2, 0, 0}, kForward}, hit));
  EXPECT_EQ(hit.collider, &rightBox);
  EXPECT_EQ(hit.rigidbody(), root.getComponent<engine::Rigidbody>());
  ASSERT_TRUE(raycast(world, {{-2, 0, 0}, kForward}, hit));
  EXPECT_EQ(hit.collider, &leftBox);
  steps(2);
  leftBox.size = {1, 1, 3};
  // A changed size field is not seen by a cast until a frame or a sync applies it, unlike a
  // changed transform. The depth of 3 then brings the near face to 10 - 1.5 = 8.5.
  world.frame(kStep);
  ASSERT_TRUE(raycast(world, {{-2, 0, 0}, kForward}, hit));
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
}

TEST_F(RaycastTest, AWorldWithoutCollidersHitsNothing) {
  engine::RaycastHit hit;
  EXPECT_FALSE(raycast(world, {{0, 0, 0}, kForward}, hit));
  // Code that only asks questions of a world must not leave a physics system behind in it.
  EXPECT_EQ(world.system<engine::PhysicsWorld>(), nullptr) << "a ray alone does not create the physics world";
  EXPECT_TRUE(raycastAll(world, {{0, 0, 0}, kForward}).empty());
}

// Gives each test an asset directory of its own under the temporary path, removed with all its
// files when the test ends. Tests write level and mesh files there and open a world whose assets
// come from it.
class ColliderDataTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("garrison-physics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "meshes");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Replaces the file if it exists. The parent folder must already be there, because the stream
  // does not create it, so only "scenes", "meshes" and the root can be used.
  void write(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }
  // With the assets directory set to the temporary one, paths such as "meshes/tri.obj" in level
  // data and components are found below it.
  engine::WorldConfig config() const {
    engine::WorldConfig c;
    c.assetsDir = dir.string();
    return c;
  }
  std::filesystem::path dir;
};

// The values set in the level file are first read back field by field, then cast at, so that a
// field which loads but never reaches its shape still fails. The objects stand 10 units apart in x
// to keep each ray to its own target.
TEST_F(ColliderDataTest, LevelDataSetsEveryColliderAndBodyField) {
  write("meshes/tri.obj", "# one triangle facing -z\nv -1 -1 0\nv 0 1 0\nv 1 -1 0\nvt 0 0\nf 1/1 2/1 3/1\n");
  write("scenes/fields.json", R"({"objects": [
    {"name": "crate", "position": [0, 0, 10], "components": [
      {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 3, 4]},
      {"type": "Rigidbody", "mass": 2.5, "drag": 0.5, "angularDrag": 0.1, "useGravity": false, "isKinematic": true}]},
    {"name": "ball", "position": [10, 0, 10], "components": [
      {"type": "SphereCollider", "radius": 1.5, "enabled": false}]},
    {"name": "pill", "position": [20, 0, 10], "components": [
      {"type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": 2}]},
    {"name": "ground", "components": [{"type": "MeshCollider", "mesh": "disc"}]},
    {"name": "shard", "position": [30, 0, 10], "components": [
      {"type": "MeshCollider", "mesh": "file", "meshFile": "meshes/tri.obj"}]}
  ]})");
  engine::World local(config());
  local.scenes().loadFileNow("scenes/fields.json", "fields");

  auto* crate = local.find("crate")->getComponent<engine::BoxCollider>();
  EXPECT_TRUE(crate->isTrigger);
  EXPECT_EQ(crate->center, glm::vec3(0, 1, 0));
  EXPECT_EQ(crate->size, glm::vec3(2, 3, 4));
  auto* rb = local.find("crate")->getComponent<engine::Rigidbody>();
  EXPECT_FLOAT_EQ(rb->mass, 2.5f);
  EXPECT_FLOAT_EQ(rb->drag, 0.5f);
  EXPECT_FLOAT_EQ(rb->angularDrag, 0.1f);
  EXPECT_FALSE(rb->useGravity);
  EXPECT_TRUE(rb->isKinematic);
  auto* ball = local.find("ball")->getComponent<engine::SphereCollider>();
  EXPECT_FLOAT_EQ(ball->radius, 1.5f);
  EXPECT_FALSE(ball->enabled());
  auto* pill = local.find("pill")->getComponent<engine::CapsuleCollider>();
  EXPECT_FLOAT_EQ(pill->radius, 0.25f);
  EXPECT_FLOAT_EQ(pill->height, 3.0f);
  EXPECT_EQ(pill->direction, 2);
  EXPECT_EQ(local.find("ground")->getComponent<engine::MeshCollider>()->mesh, engine::MeshKind::Disc);

  engine::RaycastHit hit;
  // At y = 1 the ray passes above the ground disc at the origin and runs through the crate's
  // offset centre. The crate is 4 deep, so its near face is at 10 - 2 = 8.
  ASSERT_TRUE(raycast(local, {{0, 1, 0}, kForward}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "crate");
  EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
  EXPECT_FALSE(raycast(local, {{10, 0, 0}, kForward}, hit)) << "the ball's collider is switched off";
  ASSERT_TRUE(raycast(local, {{20, 0, 0}, kForward}, hit));
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
  ASSERT_TRUE(raycast(local, {{30, 0, 0}, kForward}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "shard");
  EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
  // The point is inside the triangle's bounding square but not the triangle, which at y = 0.9
  // reaches only 0.05 to either side of its middle.
  EXPECT_FALSE(raycast(local, {{30.9f, 0.9f, 0}, kForward}, hit)) << "outside the triangle";
}

TEST_F(ColliderDataTest, AMeshFileThatCannotBeReadIsNamedAndNeverHit) {
  write("meshes/broken.obj", "v 0 0 0\nv 1 0 0\nf 1 2 3\n");
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"meshes/missing.obj", "meshes/missing.obj"},
      {"meshes/broken.obj", "meshes/broken.obj\" line 3: vertex 3 is not defined"},
      {"", "needs a meshFile"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    engine::World local(config());
    // Has to exist before the collider is added, so that it catches a message logged at any point
    // from then on.
    engine::log::Capture log;
    auto& obj = local.createObject("terrain");
    auto& mesh = obj.addComponent<engine::MeshCollider>();
    mesh.mesh = engine::MeshKind::File;
    mesh.meshFile = c.file;
    engine::RaycastHit hit;
    EXPECT_FALSE(raycast(local, {{0, 5, 0}, kDown}, hit));
    local.frame(kStep);
    // Both the cast and the frame come across the unusable mesh, but it must be reported just
    // once, not again on every use.
    EXPECT_EQ(log.count("MeshCollider on \"terrain\""), 1);
    EXPECT_TRUE(log.contains(c.message));
  }
}

}  // namespace
}  // namespace physics_test
