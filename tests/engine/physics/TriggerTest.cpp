// Trigger contacts: when onTriggerEnter runs, on whom, and how often.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class Recorder final : public engine::Behaviour {
 public:
  std::vector<std::string> entered;
  std::vector<float> at;
  void onTriggerEnter(engine::Collider& other) override {
    entered.push_back(other.gameObject().name());
    at.push_back(time().fixedTime());
  }
};

// Sticks in "Enemy" objects and vanishes on "Battle ground", as the field battle's arrows do.
class Sticker final : public engine::Behaviour {
 public:
  int hits = 0;
  void onTriggerEnter(engine::Collider& other) override {
    ++hits;
    auto* rb = gameObject().getComponent<engine::Rigidbody>();
    if (other.gameObject().compareTag("Enemy")) {
      rb->setVelocity(glm::vec3(0));
      rb->setKinematic(true);
      transform().setParent(&other.transform());
    } else if (other.gameObject().compareTag("Battle ground")) {
      world().destroy(gameObject());
    }
  }
};

class Mover final : public engine::Behaviour {
 public:
  glm::vec3 velocity{0.0f};
  void update() override { transform().translate(velocity * time().deltaTime(), engine::Space::World); }
};

class TriggerTest : public PhysicsFixture {
 protected:
  // A free-flying ball: a solid sphere on a body without gravity.
  engine::Rigidbody& ball(const std::string& name, glm::vec3 position, glm::vec3 velocity, float radius = 0.25f) {
    auto& obj = object(name, position);
    obj.addComponent<engine::SphereCollider>().radius = radius;
    auto& rb = obj.addComponent<engine::Rigidbody>();
    rb.useGravity = false;
    rb.setVelocity(velocity);
    return rb;
  }
};

TEST_F(TriggerTest, ABodyFlyingIntoATriggerCallsOnTriggerEnterOnceOnBothSides) {
  auto& zone = box("zone", {0, 0, 5}, glm::vec3(2));
  zone.isTrigger = true;
  auto& zoneLog = zone.gameObject().addComponent<Recorder>();
  auto& rb = ball("ball", {0, 0, 0}, {0, 0, 5});
  auto& ballLog = rb.gameObject().addComponent<Recorder>();

  steps(100);  // in at about 0.75 s, through, out at about 1.25 s
  EXPECT_EQ(zoneLog.entered, std::vector<std::string>{"ball"});
  EXPECT_EQ(ballLog.entered, std::vector<std::string>{"zone"});
  ASSERT_EQ(zoneLog.at.size(), 1u);
  EXPECT_NEAR(zoneLog.at[0], 0.76f, 0.021f) << "in the first step that ends touching";
  EXPECT_GT(rb.transform().position().z, 6.5f) << "a trigger does not block";

  // Back through it: a new contact.
  rb.setVelocity({0, 0, -5});
  steps(100);
  EXPECT_EQ(zoneLog.entered.size(), 2u);
  EXPECT_EQ(ballLog.entered.size(), 2u);
}

TEST_F(TriggerTest, OverlappingBoundsWithoutRealContactCallNothing) {
  auto& zone = sphere("zone", {0, 0, 0}, 1.0f);
  zone.isTrigger = true;
  auto& zoneLog = zone.gameObject().addComponent<Recorder>();
  // In the corner of the zone's bounding box, but 1.13 from its centre: not touching.
  auto& pebble = sphere("pebble", {0.8f, 0.8f, 0}, 0.1f);
  steps(5);
  EXPECT_TRUE(zoneLog.entered.empty());
  // Moved by game code into the sphere itself.
  pebble.transform().setPosition({0.6f, 0.6f, 0});
  steps(5);
  EXPECT_EQ(zoneLog.entered, std::vector<std::string>{"pebble"});
}

TEST_F(TriggerTest, AColliderSwitchedOffAndOnTouchesAnew) {
  auto& zone = box("zone", {0, 0, 0}, glm::vec3(4));
  zone.isTrigger = true;
  auto& zoneLog = zone.gameObject().addComponent<Recorder>();
  auto& rock = box("rock", {0, 0, 0});
  steps(3);
  EXPECT_EQ(zoneLog.entered.size(), 1u) << "touching from the start counts once";
  rock.setEnabled(false);
  steps(3);
  rock.setEnabled(true);
  steps(3);
  EXPECT_EQ(zoneLog.entered.size(), 2u);
  rock.gameObject().setActive(false);
  steps(3);
  rock.gameObject().setActive(true);
  steps(3);
  EXPECT_EQ(zoneLog.entered.size(), 3u);
  zone.setEnabled(false);
  steps(3);
  zone.setEnabled(true);
  steps(3);
  EXPECT_EQ(zoneLog.entered.size(), 4u);
  zoneLog.setEnabled(false);
  zone.setEnabled(false);
  steps(1);
  zone.setEnabled(true);
  steps(1);
  EXPECT_EQ(zoneLog.entered.size(), 4u) << "a switched-off behaviour hears nothing";
}

TEST_F(TriggerTest, TwoTriggersTouchingTellBothOnce) {
  auto& a = sphere("a", {0, 0, 0});
  a.isTrigger = true;
  auto& b = sphere("b", {0.8f, 0, 0});
  b.isTrigger = true;
  auto& aLog = a.gameObject().addComponent<Recorder>();
  auto& bLog = b.gameObject().addComponent<Recorder>();
  steps(4);
  EXPECT_EQ(aLog.entered, std::vector<std::string>{"b"});
  EXPECT_EQ(bLog.entered, std::vector<std::string>{"a"});
}

TEST_F(TriggerTest, CollidersOfOneObjectOrOneBodyNeverTouchEachOther) {
  auto& lone = object("lone", {0, 0, 0});
  lone.addComponent<engine::BoxCollider>().isTrigger = true;
  lone.addComponent<engine::SphereCollider>();
  auto& loneLog = lone.addComponent<Recorder>();

  auto& root = object("root", {10, 0, 0});
  root.addComponent<engine::Rigidbody>().useGravity = false;
  auto& rootLog = root.addComponent<Recorder>();
  object("hull", {10, 0, 0}, &root.transform()).addComponent<engine::BoxCollider>();
  object("sensor", {10, 0, 0}, &root.transform()).addComponent<engine::SphereCollider>().isTrigger = true;
  steps(5);
  EXPECT_TRUE(loneLog.entered.empty());
  EXPECT_TRUE(rootLog.entered.empty());

  // The body's object hears its child colliders' contacts.
  box("post", {10.9f, 0, 0});
  steps(2);
  EXPECT_EQ(rootLog.entered, std::vector<std::string>{"post"});
}

TEST_F(TriggerTest, AnArrowSticksInAnEnemyAndMovesWithIt) {
  auto& enemy = box("enemy", {0, 1, 10});
  enemy.gameObject().setTag("Enemy");
  auto& ground = object("ground");
  ground.setTag("Battle ground");
  ground.transform().setLocalScale({10, 1, 10});
  ground.addComponent<engine::MeshCollider>();

  auto& arrow = object("arrow", {0, 1, 0});
  auto& shaft = arrow.addComponent<engine::BoxCollider>();
  shaft.size = {0.05f, 0.05f, 0.6f};
  shaft.isTrigger = true;
  auto& rb = arrow.addComponent<engine::Rigidbody>();
  rb.useGravity = false;
  auto& sticker = arrow.addComponent<Sticker>();
  rb.addForce({0, 0, 500});  // 10 units per second after one step
  steps(60);
  ASSERT_EQ(sticker.hits, 1);
  EXPECT_EQ(arrow.transform().parent(), &enemy.transform());
  EXPECT_TRUE(rb.isKinematic);
  const glm::vec3 offset = arrow.transform().position() - enemy.transform().position();
  EXPECT_LT(offset.z, -0.2f) << "stuck in the enemy's front";

  enemy.gameObject().addComponent<Mover>().velocity = {2, 0, 0};
  steps(25);
  EXPECT_NEAR(enemy.transform().position().x, 1.0f, 0.05f);
  EXPECT_NEAR(glm::distance(arrow.transform().position() - enemy.transform().position(), offset), 0.0f, 1e-4f);
  EXPECT_EQ(sticker.hits, 1);

  // A second arrow falling on the ground is removed.
  auto& falling = object("falling", {-3, 2, 0});
  falling.addComponent<engine::SphereCollider>().isTrigger = true;
  falling.addComponent<engine::Rigidbody>();
  falling.addComponent<Sticker>();
  steps(60);
  EXPECT_EQ(world.find("falling"), nullptr);
}

TEST_F(TriggerTest, CollidersWithoutBodiesWalkingThroughEachOtherMeetOnlyTheTriggers) {
  // Two files of colliders without bodies (as walking soldiers are) pass through each other and through
  // a standing zone; they never touch each other, each enters the zone once, and rays find them as they go.
  auto& zone = box("zone", {0, 0, 0}, glm::vec3(2));
  zone.isTrigger = true;
  auto& zoneLog = zone.gameObject().addComponent<Recorder>();
  steps(5);
  std::vector<Recorder*> walkers;
  for (int i = 0; i < 12; ++i) {
    const bool left = i < 6;
    // The right file a little lower, so that a ray from above meets the left file first.
    auto& c = box((left ? "left" : "right") + std::to_string(i % 6),
                  {(left ? -1.0f : 1.0f) * (5.0f + 1.2f * (i % 6)), left ? 0.0f : -0.2f, 0});
    c.gameObject().addComponent<Mover>().velocity = {left ? 4.0f : -4.0f, 0, 0};
    walkers.push_back(&c.gameObject().addComponent<Recorder>());
  }
  for (int s = 0; s < 60; ++s) {
    steps(3);
    const float x = walkers[0]->transform().position().x;
    EXPECT_EQ(firstHit({x, 5, 0}, {0, -1, 0}), x > -1.0f && x < 1.0f ? "zone" : "left0") << "at " << x;
  }
  EXPECT_EQ(zoneLog.entered.size(), 12u);
  for (Recorder* w : walkers) EXPECT_EQ(w->entered, std::vector<std::string>{"zone"}) << w->gameObject().name();
}

}  // namespace
}  // namespace physics_test
