// Field soldiers: targets and castles, contact damage, death and its credits, the health bar, the
// selection marker and move orders.
#include <gtest/gtest.h>

#include "FieldWorld.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace field_test {
namespace {

using CharacterTest = FieldWorld;

// Places knights, enemies and castles in a field, steps the world frame by frame and checks whom
// soldiers aim at, where they walk, what they hit and what their death leaves. SoldierSetup shapes
// each unit; zero speed or zero damage takes walking or harm out of a test. After a first frame
// the tests change lives, positions or selection directly and read the reaction in later frames. A
// move order runs from selection mode and a selected knight through a right click on the ground to
// the clicked position in the shared state, and ends on arrival or when the mode is switched off.
TEST_F(CharacterTest, TiedOpponentsGoToTheFirstCreated) {
  game::Character& k = knight({0, 0, 0});
  // Both enemies stand 3 units away, so distance cannot decide between them and the order of
  // creation does.
  enemy({3, 0, 0}).gameObject().setName("first");
  enemy({-3, 0, 0}).gameObject().setName("second");
  castle("Enemy Castle", {0, 0, 50});
  frames();
  ASSERT_TRUE(k.currentTarget);
  EXPECT_EQ(k.currentTarget->name(), "first");
}

TEST_F(CharacterTest, ChasesAnOpponentInReachAndWalksToTheCastleOtherwise) {
  SoldierSetup setup;
  // The enemy at 8 is within this reach of 10, and at 12 it is outside.
  setup.minAttackDistance = 10.0f;
  game::Character& k = knight({0, 0, 0}, setup);
  game::Character& e = enemy({8, 0, 0});
  e.damage = 0.0f;
  // Keeps the enemy from going after the knight, as the knight does with its own reach.
  e.minAttackDistance = 0.0f;
  game::Castle& goal = castle("Enemy Castle", {0, 0, 40});
  frames();
  EXPECT_EQ(k.castle.get(), &goal);
  EXPECT_EQ(k.castleAttackPosition, glm::vec3(0, 0, 40));
  EXPECT_EQ(k.agent->destination(), e.transform().position());

  // The opponent steps out of reach: in that same frame the soldier turns back to its castle, though it
  // still names the opponent as its target.
  e.transform().setPosition({12, 0, 0});
  // Holds the enemy at 12, so that its own walking cannot bring it back into reach during the
  // frame.
  e.agent->setIsStopped(true);
  frames();
  EXPECT_EQ(k.currentTarget.get(), &e.gameObject());
  EXPECT_EQ(k.agent->destination(), glm::vec3(0, 0, 40));
  EXPECT_FALSE(k.agent->isStopped());
}

TEST_F(CharacterTest, ContactDamageIsFrameTimeTimesDamageAndStopsWhenPaused) {
  SoldierSetup setup;
  setup.damage = 30.0f;
  game::Character& k = knight({0, 0, 0}, setup);
  SoldierSetup still;
  still.damage = 0.0f;
  still.speed = 0.0f;
  game::Character& e = enemy({1, 0, 0}, still);
  castle("Enemy Castle", {0, 0, 40});
  frames();
  // Read after a first frame, so that finding the target and the first hit are not part of the
  // measured second.
  const float before = e.lives;
  frames(60);
  // Sixty frames of 1/60 s at 30 damage a second make 30.
  EXPECT_NEAR(before - e.lives, 30.0f, 0.01f);
  EXPECT_TRUE(k.animation->isPlaying("Attacking"));

  // Frames still run at time scale 0, but their length is 0, and so is the damage.
  world.time().setTimeScale(0.0f);
  const float paused = e.lives;
  frames(30);
  EXPECT_EQ(e.lives, paused);
}

TEST_F(CharacterTest, AttacksItsCastleWithinStoppingDistancePlusSize) {
  SoldierSetup setup;
  setup.damage = 60.0f;
  setup.castleStoppingDistance = 2.0f;
  setup.speed = 0.0f;
  // At speed 0 the knight cannot walk closer, so it attacks only because 4.9 is within the
  // stopping distance of 2 plus the castle's size of 3.
  game::Character& k = knight({0, 0, 0}, setup);
  game::Castle& goal = castle("Enemy Castle", {0, 0, 4.9f}, 100.0f, 3.0f);
  frames(2);
  EXPECT_TRUE(k.agent->isStopped());
  EXPECT_LT(goal.lives, 100.0f);
  // 5.2 would be out of the range of 5, but the range is measured to the position taken earlier.
  goal.transform().setPosition({0, 0, 5.2f});  // the soldier keeps the position it took
  // One frame deals 60 / 60 = 1, more than the 0.5 left, so the castle falls in the next frame.
  goal.lives = 0.5f;
  const engine::Handle<game::Castle> standing(&goal);
  frames();
  EXPECT_FALSE(standing) << "fell and was removed";  // gone: `goal` may not be read any more
  frames();
  EXPECT_FALSE(k.castle);
}

TEST_F(CharacterTest, DiesBelowOneCreditingGoldAndKills) {
  struct Case {
    const char* tag;
    float lives;
    int addGold;
    bool dies;
  };
  // Each death credits its own addGold, whichever side; only enemies count as kills.
  const Case cases[] = {{"Enemy", 0.5f, 1, true},
                        {"Enemy", 1.0f, 10, false},
                        {"Knight", 0.99f, 100, true},
                        {"Enemy", 0.0f, 1000, true}};
  engine::World& w = world;
  std::vector<engine::Handle<engine::GameObject>> units;
  float x = -60.0f;
  for (const Case& c : cases) {
    SoldierSetup setup;
    setup.tag = c.tag;
    setup.addGold = c.addGold;
    setup.damage = 0.0f;
    game::Character& unit = soldier(setup, {x += 30.0f, 0, 0});
    units.emplace_back(&unit.gameObject());
    // Runs once for each new unit, so earlier ones die while later ones are still being made. The
    // handles stay usable through that, where plain pointers would not.
    frames();
    unit.lives = c.lives;
  }
  engine::GameObject& manager = w.createObject("Manager");
  frames();
  int gold = 0, kills = 0;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(std::string(cases[i].tag) + " at " + std::to_string(cases[i].lives));
    EXPECT_EQ(!units[i], cases[i].dies);
    if (cases[i].dies) gold += cases[i].addGold;
    if (cases[i].dies && std::string(cases[i].tag) == "Enemy") ++kills;
  }
  EXPECT_EQ(state().gold, gold);
  EXPECT_EQ(state().enemiesKilled, kills);
  (void)manager;
}

TEST_F(CharacterTest, DeathEffectRisesTwoAboveTheUnitUnderManager) {
  engine::GameObject& manager = world.createObject("Manager");
  SoldierSetup setup;
  setup.damage = 0.0f;
  setup.speed = 0.0f;
  game::Character& e = enemy({4, 0, 6}, setup);
  e.dieParticles = markerTemplate("Die effect");
  frames();
  // Copied while the unit still exists; after the next frame it may not be read.
  const glm::vec3 dyingAt = e.transform().position();
  e.lives = 0.0f;
  frames();
  ASSERT_EQ(manager.transform().childCount(), 1);
  EXPECT_EQ(manager.transform().getChild(0)->position(), dyingAt + glm::vec3(0, 2, 0));
}

TEST_F(CharacterTest, HealthBarShowsFromTheFirstHurtFrameAndStays) {
  SoldierSetup setup;
  setup.damage = 0.0f;
  game::Character& k = knight({0, 0, 0}, setup);
  frames();
  ASSERT_TRUE(k.health);
  EXPECT_FALSE(k.health->activeSelf());
  auto* slider = k.healthbar->getComponent<engine::Slider>();
  EXPECT_EQ(slider->maxValue, 100.0f);

  // A hidden bar is left alone, rotation included. It is turned only once it shows, which the
  // comparison after the first hurt frame relies on.
  const glm::quat untouched = k.health->transform().rotation();
  frames(3);
  EXPECT_FALSE(k.health->activeSelf());
  EXPECT_EQ(k.health->transform().rotation(), untouched);

  k.lives = 60.0f;
  frames();
  EXPECT_TRUE(k.health->activeSelf());
  EXPECT_EQ(slider->value(), 60.0f);
  EXPECT_NE(k.health->transform().rotation(), untouched);

  k.lives = 100.0f;  // healed back to the start: neither hidden nor updated
  // A value that neither the old lives of 60 nor the new 100 would give, so any update of the bar
  // would overwrite it visibly.
  slider->setValue(42.0f);
  frames();
  EXPECT_TRUE(k.health->activeSelf());
  EXPECT_EQ(slider->value(), 42.0f);
}

TEST_F(CharacterTest, SelectionMarkerFollowsSelectedForKnightsOnly) {
  game::Character& k = knight({0, 0, 0});
  game::Character& e = enemy({50, 0, 50});
  frames();
  k.selected = true;
  // The flag can be set on an enemy too, but its marker stays off.
  e.selected = true;
  frames();
  EXPECT_TRUE(k.selectedObject->activeSelf());
  EXPECT_FALSE(e.selectedObject->activeSelf());
  k.selected = false;
  frames();
  EXPECT_FALSE(k.selectedObject->activeSelf());
}

TEST_F(CharacterTest, MoveOrderByRightClickOnTheGroundUntilArrivalOrSelectionModeOff) {
  engine::GameObject& marker = world.createObject("target");
  state().target = &marker;
  marker.setActive(false);
  SoldierSetup bow;
  bow.isArcher = true;
  bow.stoppingDistance = 8.0f;
  // Puts the enemy, 10 units away, well within the archer's reach, so that ignoring it later is
  // due to the order alone.
  bow.minAttackDistance = 100.0f;
  game::Character& archerUnit = knight({0, 0, 0}, bow);
  game::Character& footman = knight({2, 0, 0});
  game::Character& idle = knight({-2, 0, 0});
  game::Character& foe = enemy({10, 0, 0});
  foe.damage = 0.0f;
  castle("Enemy Castle", {0, 0, 40});
  frames();
  state().selectionMode = true;
  archerUnit.selected = true;
  footman.selected = true;

  rightClick(screenOf({0, 0, -30}));
  EXPECT_TRUE(archerUnit.goingToClickedPos);
  EXPECT_TRUE(footman.goingToClickedPos);
  EXPECT_FALSE(idle.goingToClickedPos);
  EXPECT_NEAR(state().clickedPos.z, -30.0f, 0.05f);
  EXPECT_TRUE(marker.activeSelf());
  EXPECT_NEAR(marker.transform().position().z, -30.0f, 0.05f);
  // An order replaces the stopping distance, 2 for archers and 1.5 for others. With its usual 8
  // the archer would halt far from the clicked point.
  EXPECT_EQ(archerUnit.agent->stoppingDistance, 2.0f);
  EXPECT_EQ(footman.agent->stoppingDistance, 1.5f);

  // Obeying: no opponent is chased although one is in reach.
  frames(30);
  EXPECT_NEAR(archerUnit.agent->destination().z, -30.0f, 0.05f);
  EXPECT_TRUE(archerUnit.goingToClickedPos);

  state().selectionMode = false;
  // This frame drops the orders and restores the stopping distance; the one after it sends the
  // archer at the enemy again.
  frames();
  EXPECT_FALSE(archerUnit.goingToClickedPos);
  EXPECT_FALSE(footman.goingToClickedPos);
  EXPECT_EQ(archerUnit.agent->stoppingDistance, 8.0f);
  frames();
  EXPECT_EQ(archerUnit.agent->destination(), foe.transform().position());
}

TEST_F(CharacterTest, OrdersNeedTheGroundUnderThePointer) {
  engine::GameObject& rock = world.createObject("Rock");
  rock.transform().setPosition({20, 1, 20});
  // Centred at height 1, the box reaches from the ground to 2 and covers x and z from 18 to 22.
  // The click aimed at the ground at (20, 0, 20) therefore meets the rock first.
  rock.addComponent<engine::BoxCollider>().size = {4, 2, 4};
  game::Character& k = knight({0, 0, 0});
  frames();
  k.selected = true;
  state().selectionMode = true;
  rightClick(screenOf({20, 0, 20}));
  EXPECT_FALSE(k.goingToClickedPos);
  // A left click is no order on the desktop layout.
  world.input().mouseMove(screenOf({-20, 0, -20}));
  world.input().mouseButton(0, true);
  frames();
  world.input().mouseButton(0, false);
  EXPECT_FALSE(k.goingToClickedPos);
}

TEST_F(CharacterTest, ArriveEndsTheOrderAndRestoresStoppingDistance) {
  SoldierSetup bow;
  bow.isArcher = true;
  bow.stoppingDistance = 8.0f;
  bow.speed = 20.0f;
  game::Character& a = knight({0, 0, 0}, bow);
  castle("Enemy Castle", {0, 0, 40});
  frames();
  a.selected = true;
  state().selectionMode = true;
  rightClick(screenOf({-10, 0, 0}));
  ASSERT_TRUE(a.goingToClickedPos);
  // Ends at arrival, or after 120 frames so that a lost order cannot hang the test. Two seconds at
  // speed 20 are ample for the 10 units to walk.
  for (int i = 0; i < 120 && a.goingToClickedPos; ++i) frames();
  EXPECT_FALSE(a.goingToClickedPos);
  EXPECT_EQ(a.agent->stoppingDistance, 8.0f);
  // Archers under orders stop 2 units short, so the limit of 3 leaves some room.
  EXPECT_LT(glm::distance(a.transform().position(), glm::vec3(-10, 0, 0)), 3.0f);
}

TEST_F(CharacterTest, PlayAnimTakesTheFirstClipByContainmentEitherWay) {
  struct Case {
    const char* asked;
    const char* plays;
  };
  // "Attacking" is contained in two clips and takes the one added first. "Idle_and_more" works the
  // other way round, as it contains a clip's name. "Nothing" matches neither way and leaves the
  // current clip playing.
  const Case cases[] = {{"Attacking", "Attacking_Sword"}, {"Run", "Running_fast"},
                        {"Idle_and_more", "Idle"}, {"Nothing", "Idle"}};
  game::Character& k = soldier({}, {0, 0, 0}, "Knight", {"Idle", "Attacking_Sword", "Attacking_Bow", "Running_fast"});
  frames();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    // Puts each row back to the same clip, so that no result carries over from the row before.
    k.animation->play("Idle");
    k.PlayAnim(c.asked);
    EXPECT_TRUE(k.animation->isPlaying(c.plays));
  }
}

}  // namespace
}  // namespace field_test

namespace field_test {
namespace {

// Makes an enemy next to the knight in the middle of a frame's updates, before the knight's turn.
class MidFrameMaker final : public engine::Behaviour {
 public:
  engine::TemplateRef kind;
  // Set by the test for one frame; update() clears it before making the enemy, so only one is
  // made.
  bool armed = false;
  engine::GameObject* made = nullptr;
  void update() override {
    if (!armed) return;
    armed = false;
    made = &world().instantiate(*kind, {1, 0, 0}, glm::quat(1, 0, 0, 0));
  }
};

TEST_F(CharacterTest, AnOpponentMadeEarlierInTheSameFrameIsFound) {
  // Created before the knight, which gives it the earlier turn in the frame.
  auto& maker = world.createObject("Maker").addComponent<MidFrameMaker>();
  SoldierSetup foe;
  foe.tag = "Enemy";
  foe.speed = 0.0f;
  maker.kind = soldierTemplate(foe, "Late enemy");
  game::Character& k = knight({0, 0, 0});
  // Gives the knight another enemy to name. The check holds only if the newcomer, 1 unit away, is
  // already seen in the frame that made it.
  enemy({30, 0, 0});
  frames();
  maker.armed = true;
  frames();
  ASSERT_NE(maker.made, nullptr);
  EXPECT_EQ(k.currentTarget.get(), maker.made);
}

}  // namespace
}  // namespace field_test
