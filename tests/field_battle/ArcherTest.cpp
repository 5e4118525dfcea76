// Archers: the shot at the end of the attack clip, the bow arrow during the draw, the push by distance,
// and arrows that stick in enemies and vanish on the ground.
#include <gtest/gtest.h>

#include "FieldWorld.h"
#include "game/field_battle/Arrow.h"

namespace field_test {
namespace {

engine::TemplateRef arrowTemplate() {
  std::vector<std::unique_ptr<engine::GameObject>> nodes;
  nodes.push_back(std::make_unique<engine::GameObject>(nullptr, "Arrow"));
  auto& body = nodes.front()->addComponent<engine::Rigidbody>();
  body.useGravity = false;
  nodes.front()->addComponent<engine::SphereCollider>().isTrigger = true;
  nodes.front()->addComponent<game::Arrow>();
  return std::make_shared<const engine::Template>("templates/test/Arrow.json", std::move(nodes));
}

class ArcherTest : public FieldWorld {
 protected:
  /// An archer's clip player and shooting without the soldier logic, the attack clip playing at `speed`.
  game::archer& bowman(float speed) {
    engine::GameObject& o = world.createObject("Bowman");
    auto& clips = o.addComponent<engine::Animation>();
    clips.addClip({"Idle", 1.0f, engine::WrapMode::Loop});
    clips.addClip({"Attacking_bow", 1.0f, engine::WrapMode::Loop});
    clips.playAutomatically = false;
    engine::GameObject& spawner = world.createObject("Arrow spawner", &o.transform());
    spawner.transform().setLocalPosition({0, 1.5f, 0.5f});
    engine::GameObject& held = world.createObject("Bow arrow", &o.transform());
    auto& a = o.addComponent<game::archer>();
    a.arrow = arrowTemplate();
    a.arrowSpawner = &spawner;
    a.animationArrow = &held;
    clips.play("Attacking_bow");
    clips.state("Attacking_bow")->speed = speed;
    return a;
  }
  int arrows() {
    int n = 0;
    for (auto* o : world.objects())
      if (o->name() == "Arrow" && !o->removalPending()) ++n;
    return n;
  }
};

TEST_F(ArcherTest, ShootsWhenTheClipPassesNinetyEightPercentAndWrapsPastOne) {
  game::archer& a = bowman(3.0f);  // 0.05 of the clip a frame
  frames();
  engine::AnimationState* clip = a.animation->state("Attacking_bow");
  clip->setNormalizedTime(0.97f);
  frames();
  EXPECT_NEAR(clip->normalizedTime(), 0.02f, 1e-4f);
  EXPECT_TRUE(a.shooting);
  EXPECT_EQ(arrows(), 1);
  EXPECT_FALSE(a.animationArrow->activeSelf());
  // Locked for half a second: the next cycle end, 0.33 s later, passes without a shot; the one after shoots.
  seconds(0.4);
  EXPECT_TRUE(a.shooting);
  EXPECT_EQ(arrows(), 1);
  seconds(0.3);
  EXPECT_EQ(arrows(), 2);
}

TEST_F(ArcherTest, AClipThatIsNotPlayingNeverShoots) {
  game::archer& a = bowman(0.0f);
  frames();
  a.animation->play("Idle");
  a.animation->state("Attacking_bow")->setNormalizedTime(0.99f);
  frames(5);
  EXPECT_FALSE(a.shooting);
  EXPECT_EQ(arrows(), 0);
}

TEST_F(ArcherTest, BowArrowShowsDuringTheDraw) {
  struct Case {
    float t;
    bool shown;
  };
  game::archer& a = bowman(0.0f);
  for (const Case c : {Case{0.2f, false}, Case{0.25f, false}, Case{0.3f, true}, Case{0.94f, true},
                       Case{0.95f, false}, Case{0.97f, false}}) {
    a.animation->state("Attacking_bow")->setNormalizedTime(c.t);
    frames();
    EXPECT_EQ(a.animationArrow->activeSelf(), c.shown) << c.t;
  }
}

TEST_F(ArcherTest, PushSizedByTheDistanceInTheArchersAxes) {
  SoldierSetup bow;
  bow.isArcher = true;
  bow.stoppingDistance = 12.0f;
  bow.speed = 0.0f;
  bow.damage = 0.0f;
  game::Character& shooter = knight({0, 0, 0}, bow);
  SoldierSetup still;
  still.speed = 0.0f;
  still.damage = 0.0f;
  enemy({10, 0, 0}, still);
  auto* a = shooter.gameObject().getComponent<game::archer>();
  engine::GameObject& spawner = world.createObject("Arrow spawner", &shooter.transform());
  a->arrowSpawner = &spawner;
  frames(2);  // the archer turns to its target, +x
  engine::GameObject& flying = world.instantiate(arrowTemplate()->root(), {0, 1, 0}, glm::quat(1, 0, 0, 0));
  a->newArrow = &flying;
  a->addArrowForce = true;
  frames(3);
  EXPECT_FALSE(a->addArrowForce);
  EXPECT_EQ(a->shootingForce, 10.0f);
  // (0, 120, 550) in the archer's axes, as a force over one 0.02 s step on a body of mass 1.
  const glm::vec3 v = flying.getComponent<engine::Rigidbody>()->velocity();
  EXPECT_NEAR(v.x, 550.0f * 0.02f, 1e-3f);
  EXPECT_NEAR(v.y, 120.0f * 0.02f, 1e-3f);
  EXPECT_NEAR(v.z, 0.0f, 1e-3f);
  frames(3);
  EXPECT_NEAR(flying.getComponent<engine::Rigidbody>()->velocity().x, 11.0f, 1e-3f);
}

TEST_F(ArcherTest, ArrowsStickInEnemiesPassPlayerSoldiersAndVanishOnTheGround) {
  auto body = [](engine::GameObject& o) {
    auto& c = o.addComponent<engine::CapsuleCollider>();
    c.center = {0, 1, 0};
  };
  SoldierSetup still;
  still.speed = 0.0f;
  still.damage = 0.0f;
  game::Character& friendOnTheWay = knight({0, 0, 5}, still);
  body(friendOnTheWay.gameObject());
  game::Character& foe = enemy({0, 0, 10}, still);
  body(foe.gameObject());

  engine::GameObject& a = world.instantiate(arrowTemplate()->root(), {0, 1, 0}, glm::quat(1, 0, 0, 0));
  a.getComponent<engine::Rigidbody>()->setVelocity({0, 0, 20});
  engine::GameObject& b = world.instantiate(arrowTemplate()->root(), {30, 3, 0}, glm::quat(1, 0, 0, 0));
  b.getComponent<engine::Rigidbody>()->setVelocity({0, -20, 0});
  engine::Handle<engine::GameObject> grounded(&b);
  seconds(0.7);
  EXPECT_EQ(a.transform().parent(), &foe.transform());
  EXPECT_TRUE(a.getComponent<engine::Rigidbody>()->isKinematic);
  EXPECT_FALSE(grounded);
  // An arrow lives five seconds, stuck or not.
  engine::Handle<engine::GameObject> stuck(&a);
  seconds(4.5);
  EXPECT_FALSE(stuck);
}

}  // namespace
}  // namespace field_test
