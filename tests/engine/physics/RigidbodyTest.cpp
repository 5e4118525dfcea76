// Bodies: pushes, gravity, drag, the physics step and time scale, and the kinematic switch.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

namespace physics_test {
namespace {

// The expected values below are worked out from these two, so they must agree with the gravity and
// step length the engine uses. If only one side changes, the path checks fail.
constexpr float kG = 9.81f;
constexpr float kDt = 0.02f;

class RigidbodyTest : public PhysicsFixture {
 protected:
  // Mass is written straight to the field after the component is added, so a test can also pass a
  // bad value such as 0. The object carries no collider; tests that need contact add one through
  // gameObject().
  engine::Rigidbody& body(const std::string& name, glm::vec3 position, float mass = 1.0f) {
    auto& rb = object(name, position).addComponent<engine::Rigidbody>();
    rb.mass = mass;
    return rb;
  }
};

// Moves its object by `velocity` every frame, as game code moving a unit would.
class Mover final : public engine::Behaviour {
 public:
  glm::vec3 velocity{0.0f};
  // Scaling by the frame's delta makes velocity units per second, and world space keeps the
  // direction independent of the object's own rotation.
  void update() override { transform().translate(velocity * time().deltaTime(), engine::Space::World); }
};

TEST_F(RigidbodyTest, APushedBodyFollowsTheBallisticPathStepByStep) {
  auto& rb = body("shell", {0, 10, 0}, 2.0f);
  rb.addForce({100, 0, 0});  // over one step: 100 / 2 × 0.02 = 1 unit per second
  world.frame(kStep);
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
  // Starts at 2 because the frame above was step 1. Positions are compared at every tenth step; at
  // n = 10 the height should be 10 - 9.81 × 0.0004 × 55, about 9.784.
  for (int n = 2; n <= 60; ++n) {
    world.frame(kStep);
    if (n % 10 != 0) continue;
    SCOPED_TRACE(n);
    // Semi-implicit steps: v(n) = -g·dt·n, y(n) = y0 - g·dt²·n(n+1)/2.
    const glm::vec3 p = rb.transform().position();
    EXPECT_NEAR(p.x, n * kDt * 1.0f, 1e-4f);
    EXPECT_NEAR(p.y, 10.0f - kG * kDt * kDt * n * (n + 1) / 2.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-6f);
    EXPECT_NEAR(rb.velocity().y, -kG * kDt * n, 1e-4f);
  }
}

TEST_F(RigidbodyTest, BodiesMoveOnlyInPhysicsStepsAndFreezeAtTimeScaleZero) {
  auto& rb = body("ball", {0, 0, 0});
  rb.useGravity = false;
  rb.setVelocity({0, 0, 3});
  // Two frames of 0.01 s add up to one 0.02 s step, so the first must leave the position untouched
  // and the second moves it by 3 × 0.02 = 0.06.
  world.frame(0.01);
  EXPECT_EQ(rb.transform().position(), glm::vec3(0)) << "half a step: no step yet";
  world.frame(0.01);
  EXPECT_NEAR(rb.transform().position().z, 0.06f, 1e-5f);

  world.time().setTimeScale(0.0f);
  const glm::vec3 frozen = rb.transform().position();
  // Half a second of real frames at scale zero must bring no step, yet the velocity has to survive
  // so that motion resumes without a new push.
  for (int i = 0; i < 30; ++i) world.frame(1.0 / 60);
  EXPECT_EQ(rb.transform().position(), frozen);
  EXPECT_NEAR(rb.velocity().z, 3.0f, 1e-5f);

  world.time().setTimeScale(1.0f);
  steps(10);
  EXPECT_NEAR(rb.transform().position().z, frozen.z + 10 * kDt * 3.0f, 1e-4f);
}

TEST_F(RigidbodyTest, EachForceModeChangesTheVelocityAsNamed) {
  // Only Force and Impulse divide by the mass, and only Force and Acceleration multiply by the
  // step length. For push 10 and mass 2 that gives 0.1, 0.2, 5 and 10.
  const struct {
    engine::ForceMode mode;
    float expected;  // velocity after one step, mass 2, push 10
  } cases[] = {
      {engine::ForceMode::Force, 10.0f / 2 * kDt},
      {engine::ForceMode::Acceleration, 10.0f * kDt},
      {engine::ForceMode::Impulse, 10.0f / 2},
      {engine::ForceMode::VelocityChange, 10.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // A fresh world for each case keeps an earlier body or push from affecting the next result.
    engine::World local;
    auto& rb = local.createObject("b").addComponent<engine::Rigidbody>();
    rb.mass = 2.0f;
    rb.useGravity = false;
    rb.addForce({10, 0, 0}, c.mode);
    local.frame(kStep);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-5f);
    local.frame(kStep);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-5f) << "a push lasts one step";
  }
}

TEST_F(RigidbodyTest, ARelativeForceIsInTheObjectsOwnAxes) {
  auto& archer = object("archer", {0, 0, 0});
  archer.transform().setEulerAngles({0, 90, 0});  // facing +x
  auto& rb = body("arrow", {0, 0, 0});
  rb.useGravity = false;
  rb.transform().setEulerAngles({0, 90, 0});
  // A yaw of 90 degrees turns local +z into world +x, so (0, 120, 550) acts as (550, 120, 0). With
  // mass 1 and one step the velocity becomes (11, 2.4, 0).
  rb.addRelativeForce({0, 120, 550});
  world.frame(kStep);
  const glm::vec3 v = rb.velocity();
  EXPECT_NEAR(v.x, 550 * kDt, 1e-4f);
  EXPECT_NEAR(v.y, 120 * kDt, 1e-4f);
  EXPECT_NEAR(v.z, 0.0f, 1e-4f);
  // The same push given in another object's axes and turned into world axes.
  auto& other = body("other", {0, 0, 0});
  other.useGravity = false;
  // addForce takes world axes, so the archer's rotation is applied first. Both objects have the
  // same yaw, hence the result must equal v, which was copied before this second frame.
  other.addForce(archer.transform().rotation() * glm::vec3(0, 120, 550));
  world.frame(kStep);
  EXPECT_NEAR(glm::distance(other.velocity(), v), 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, DragSlowsTheBodyAndGravityCanBeSwitchedOff) {
  auto& rb = body("puck", {0, 0, 0});
  rb.useGravity = false;
  rb.drag = 2.0f;
  rb.setVelocity({10, 0, 0});
  steps(25);
  // Each step multiplies the velocity by 1 - drag × dt = 0.96, so 25 steps leave 10 × 0.96^25,
  // about 3.6. This is the stepwise product and not the exponential curve, which would give about
  // 3.68.
  EXPECT_NEAR(rb.velocity().x, 10.0f * std::pow(1.0f - 2.0f * kDt, 25.0f), 1e-3f);
  EXPECT_EQ(rb.transform().position().y, 0.0f);
  rb.useGravity = true;
  steps(1);
  EXPECT_LT(rb.transform().position().y, 0.0f);
}

TEST_F(RigidbodyTest, ASolidBodyComesToRestOnTheGround) {
  auto& ground = object("ground");
  ground.transform().setLocalScale({10, 1, 10});
  ground.addComponent<engine::MeshCollider>();
  auto& rb = body("crate", {0, 3, 0});
  rb.gameObject().addComponent<engine::BoxCollider>();
  auto& ball = body("ball", {3, 3, 0});
  ball.gameObject().addComponent<engine::SphereCollider>();
  // The block is centred at 0.5 so that its top lies at y = 1. A capsule reaching 1 unit below its
  // centre then rests at y = 2, while the box and sphere rest at 0.5 on the ground.
  box("block", {-3, 0.5f, 0});
  auto& onBlock = body("on block", {-3, 3, 0});
  onBlock.gameObject().addComponent<engine::CapsuleCollider>();
  // Three seconds leave time to settle: the 2.5 unit fall of the crate takes only about 0.7 s.
  steps(150);
  EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(onBlock.transform().position().y, 2.0f, 0.05f);
  EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, ABodyAddedLaterCarriesTheCollidersAlreadyThere) {
  auto& ground = object("ground");
  ground.transform().setLocalScale({10, 1, 10});
  ground.addComponent<engine::MeshCollider>();
  auto& crate = object("crate", {0, 3, 0});
  // The position is in world space although a parent is given: the hull is expected at y = 3, not
  // 6.
  auto& hull = object("hull", {0, 3, 0}, &crate.transform());
  hull.addComponent<engine::BoxCollider>();
  EXPECT_EQ(firstHit({0, 10, 0}, {0, -1, 0}), "hull");
  steps(5);
  EXPECT_EQ(hull.transform().position().y, 3.0f) << "a collider alone stays put";

  // The hull's collider existed before this body. It must now be carried by the body on its
  // parent, or the hull would stay at y = 3.
  auto& rb = crate.addComponent<engine::Rigidbody>();
  steps(100);
  EXPECT_NEAR(hull.transform().position().y, 0.5f, 0.05f);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::physics::raycast(world, {{0, 10, 0}, {0, -1, 0}}, hit));
  // The hit names the object that holds the collider, but the body found on its parent. The point
  // is the hull's top: centre 0.5 plus half height 0.5.
  EXPECT_EQ(hit.gameObject(), &hull);
  EXPECT_EQ(hit.rigidbody(), &rb);
  EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);

  world.destroy(rb);
  world.frame(kStep);
  // Only the parent is moved. The ray at x = 0 must miss the hull and the one at x = 20 must find
  // it, which shows that the collider's place in the physics world was updated too.
  crate.transform().setPosition({20, 0, 0});
  EXPECT_EQ(firstHit({0, 10, 0}, {0, -1, 0}), "ground") << "without its body the collider follows its object";
  EXPECT_EQ(firstHit({20, 10, 0}, {0, -1, 0}), "hull");
}

TEST_F(RigidbodyTest, AKinematicBodyParentedToAMovingObjectMovesWithIt) {
  auto& carrier = object("carrier", {0, 0, 10});
  carrier.addComponent<Mover>().velocity = {3, 0, 0};
  carrier.addComponent<engine::BoxCollider>();
  auto& rider = body("rider", {0, 2, 10});
  rider.isKinematic = true;
  // Parenting keeps the world position, so the rider stays 2 above the carrier, the offset checked
  // below.
  rider.transform().setParent(&carrier.transform());
  rider.gameObject().addComponent<engine::SphereCollider>();
  steps(50);
  const glm::vec3 c = carrier.transform().position();
  // One second at 3 units per second. The tolerance is slightly more than one frame of travel,
  // 0.06, so being a frame early or late still passes.
  EXPECT_NEAR(c.x, 3.0f, 0.07f);
  EXPECT_NEAR(glm::distance(rider.transform().position(), c + glm::vec3(0, 2, 0)), 0.0f, 1e-5f) << "no fall";
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::physics::raycast(world, {{c.x, 10, 10}, {0, -1, 0}}, hit));
  EXPECT_EQ(hit.gameObject(), &rider.gameObject());
  // Rider centre at 2 plus radius 0.5. Had the collider been left at the start, the ray at the
  // carrier's new x would miss it.
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);

  // Switched to a moving body it falls under its own weight; the parent no longer carries it.
  rider.setKinematic(false);
  rider.transform().setParent(nullptr);
  steps(10);
  EXPECT_LT(rider.transform().position().y, 1.9f);
}

TEST_F(RigidbodyTest, TheKinematicSwitchStopsAFlyingBodyWhereItIs) {
  auto& rb = body("arrow", {0, 5, 0});
  rb.gameObject().addComponent<engine::BoxCollider>().size = {0.1f, 0.1f, 0.8f};
  rb.setVelocity({0, 0, 10});
  steps(10);
  rb.setVelocity(glm::vec3(0));
  rb.setKinematic(true);
  // Taken after the switch and compared exactly later, so even a tiny drift during the 20
  // kinematic steps fails the test.
  const glm::vec3 stuck = rb.transform().position();
  EXPECT_EQ(rb.velocity(), glm::vec3(0));
  steps(20);
  EXPECT_EQ(rb.transform().position(), stuck);
  // Level data style: the field alone switches it back.
  rb.isKinematic = false;
  steps(5);
  EXPECT_LT(rb.transform().position().y, stuck.y);
  // Moved by game code, a moving body starts over from there.
  rb.transform().setPosition({0, 50, 0});
  steps(1);
  // One step of falling costs far less than a unit, so a height below 49 would mean the body had
  // gone back to its old place near 5.
  EXPECT_GT(rb.transform().position().y, 49.0f);
}

TEST_F(RigidbodyTest, ASwitchedOffBodyStandsStillAndResumesWhenSwitchedOn) {
  auto& rb = body("b", {0, 0, 0});
  rb.useGravity = false;
  rb.setVelocity({1, 0, 0});
  steps(5);
  rb.setEnabled(false);
  const glm::vec3 held = rb.transform().position();
  steps(5);
  EXPECT_EQ(rb.transform().position(), held);
  EXPECT_EQ(world.system<engine::PhysicsWorld>()->bodyCount(), 0u);
  rb.setEnabled(true);
  steps(5);
  // The velocity of 1 is kept while the body is off, so five more steps add 0.1 to the held
  // position.
  EXPECT_NEAR(rb.transform().position().x, held.x + 5 * kDt, 1e-4f);
  rb.gameObject().setActive(false);
  EXPECT_EQ(world.system<engine::PhysicsWorld>()->bodyCount(), 0u);
  // Destroys an object whose body has already left the physics world; the steps after it must run
  // without touching the removed body.
  world.destroy(rb.gameObject());
  steps(2);
}

TEST_F(RigidbodyTest, BadValuesAreReportedAndDoNotSpoilTheBody) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  // Must exist before the body does, so that reports made during setup are captured as well.
  engine::log::Capture log;
  auto& rb = body("odd", {0, 0, 0}, 0.0f);
  rb.useGravity = false;
  rb.setVelocity({kNaN, 0, 0});
  rb.addForce({0, std::numeric_limits<float>::infinity(), 0});
  rb.addRelativeForce({kNaN, 0, 0}, engine::ForceMode::Impulse);
  steps(2);
  EXPECT_TRUE(log.contains("Rigidbody on \"odd\": mass 0.000000 is not a positive number"));
  EXPECT_TRUE(log.contains("Rigidbody on \"odd\": velocity (nan, 0.000000, 0.000000) is not finite; ignored"));
  // Velocity, force and relative force give one report each; the mass message is worded
  // differently and is not counted.
  EXPECT_EQ(log.count("is not finite; ignored"), 3);
  EXPECT_EQ(rb.transform().position(), glm::vec3(0));
  // VelocityChange does not depend on mass, so the result is exactly 1 even though the mass is
  // still 0.
  rb.addForce({1, 0, 0}, engine::ForceMode::VelocityChange);
  steps(1);
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace physics_test
