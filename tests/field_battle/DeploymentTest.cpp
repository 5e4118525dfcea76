// The player's side: placing soldiers for gold, the warning, the income, the bomb, unit buttons and the
// selection of soldiers.
#include <gtest/gtest.h>

#include <cmath>

#include "FieldWorld.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/field_battle/CharacterManager.h"

namespace field_test {
namespace {

// SetUp builds a small battle scene with an interface panel, two troops and the bomb's light, and
// runs it until the manager has started. Tests then tap, press or let time pass, and read the
// results from state(), the manager and the objects in the world. Gold is shared by deploying,
// income and kills, so a test that compares amounts must know which of these happened in between.
class DeploymentTest : public FieldWorld {
 protected:
  // The interface objects come before the manager, and the manager's settings before the first
  // frame, so all of it is in place when the manager starts.
  void SetUp() override {
    FieldWorld::SetUp();
    engine::GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    // A panel over the lower left corner of the screen.
    panel = &world.createObject("Character buttons", &canvas.transform());
    panel->addComponent<engine::RectTransform>().place({0.0f, 0.0f}, {100.0f, 100.0f}, {200.0f, 200.0f});
    panel->addComponent<engine::Image>();
    for (int i = 0; i < 2; ++i) {
      engine::GameObject& b = world.createObject("Unit button", &panel->transform());
      // The buttons are centred at x 50 and 150 and are 80 wide, leaving a gap from 90 to 110
      // between them.
      b.addComponent<engine::RectTransform>().place({0.0f, 0.0f}, {50.0f + 100.0f * i, 50.0f}, {80.0f, 80.0f});
      b.addComponent<engine::Image>();
      buttons.push_back(&b.addComponent<engine::Button>());
    }
    world.createObject("gold text").addComponent<engine::Text>();
    warning = &world.createObject("gold warning");
    world.createObject("added gold text");
    bar = &world.createObject("Loading bar").addComponent<engine::Image>();
    bombButton = &world.createObject("Bomb button").addComponent<engine::Button>();
    engine::GameObject& range = world.createObject("Bomb range");
    light = &range.addComponent<engine::Light>();
    light->type = engine::LightType::Spot;
    marker = &world.createObject("target");

    engine::GameObject& object = world.createObject("Manager");
    manager = &object.addComponent<game::CharacterManager>();
    SoldierSetup sword, bow;
    bow.isArcher = true;
    // Order matters: index 0 is the swordsman for 20 and index 1 the archer for 35, and the
    // buttons below are added in the same order.
    manager->troops = {{soldierTemplate(sword, "Swordsman"), 20, nullptr, {}},
                       {soldierTemplate(bow, "Archer"), 35, nullptr, {}}};
    for (auto* b : buttons) manager->troopButtons.emplace_back(b);
    manager->startGold = 100;
    // The charge grows by 0.5 a second, so an empty bomb is full after two seconds.
    manager->bombLoadingSpeed = 0.5f;
    // The bomb kills within half of this, so within 5 units of where it lands.
    manager->BombRange = 10.0f;
    frames();
  }

  // Counts by tag, whoever made the soldiers. The troop templates do not show up here: an
  // untouched field gives 0.
  int knights() { return static_cast<int>(world.findGameObjectsWithTag("Knight").size()); }
  // On the panel but in the gap between the unit buttons and above them, so a tap here meets the
  // interface without picking a troop.
  glm::vec2 overPanel() const { return {100.0f, 100.0f}; }

  // These pointers are null until SetUp has run, and the world owns what they point to.
  engine::GameObject* panel = nullptr;
  std::vector<engine::Button*> buttons;
  engine::GameObject* warning = nullptr;
  engine::GameObject* marker = nullptr;
  engine::Image* bar = nullptr;
  engine::Button* bombButton = nullptr;
  engine::Light* light = nullptr;
  game::CharacterManager* manager = nullptr;
};

TEST_F(DeploymentTest, TapsPlaceSoldiersForTheirPrice) {
  struct Case {
    const char* what;
    int gold;
    bool overInterface;
    bool deploys;
    bool warns;
  };
  // The first troop is the one selected at the start, so the price in these cases is 20. The
  // interface is considered before the gold: a tap on it gives no warning even when the gold falls
  // short.
  const Case cases[] = {
      {"gold equal to the price", 20, false, true, false},
      {"one short, on the ground", 19, false, false, true},
      {"one short, on the interface", 19, true, false, false},
      {"rich, on the interface", 500, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier case may have left the warning showing, which would spoil the check of the next.
    warning->setActive(false);
    state().gold = c.gold;
    // Soldiers from earlier cases stay on the field, so the difference is compared and not the
    // total.
    const int before = knights();
    tap(c.overInterface ? overPanel() : screenOf({10, 0, 10}));
    EXPECT_EQ(knights() - before, c.deploys ? 1 : 0);
    EXPECT_EQ(state().gold, c.deploys ? c.gold - 20 : c.gold);
    EXPECT_EQ(warning->activeSelf(), c.warns);
  }
  // One case in the table deploys, so the knight found here is the one placed at (10, 0, 10).
  engine::GameObject* placed = world.findWithTag("Knight");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->transform().parent(), &world.find("Characters")->transform());
  EXPECT_NEAR(placed->transform().position().x, 10.0f, 0.5f);
}

TEST_F(DeploymentTest, NoDeployInSelectionModeOrOffTheGround) {
  engine::GameObject& rock = world.createObject("Rock");
  // The rock rests on the ground and rises to y 2, so a tap aimed at the ground beneath it hits
  // the rock first.
  rock.transform().setPosition({-20, 1, -20});
  rock.addComponent<engine::BoxCollider>().size = {4, 2, 4};
  tap(screenOf({-20, 0, -20}));
  EXPECT_EQ(knights(), 0);
  // Gold and ground would both allow this tap; the mode alone stops it.
  state().selectionMode = true;
  tap(screenOf({20, 0, 20}));
  EXPECT_EQ(knights(), 0);
  EXPECT_EQ(state().gold, 100);
}

TEST_F(DeploymentTest, WarningShowsTwoSecondsAndASecondTapDoesNotExtendIt) {
  state().gold = 0;
  tap(screenOf({0, 0, 10}));
  EXPECT_TRUE(warning->activeSelf());
  seconds(1.0);
  // By now the first income may have brought 10 gold, still short of 20, so this tap cannot place
  // a soldier either.
  tap(screenOf({0, 0, 10}));
  // With the frames the second tap takes, this passes two seconds from the first warning. Had the
  // second tap restarted the time, the warning would last until about three.
  seconds(0.95);
  EXPECT_FALSE(warning->activeSelf());
}

TEST_F(DeploymentTest, IncomeOfTenAtOneSecondThenEveryFiveAndNoneWhilePaused) {
  struct Case {
    double at;
    int gold;
  };
  // Payments fall at 1, 6 and 11 seconds; the times sit 0.05 to either side of the first two and
  // just after the third.
  const Case cases[] = {{0.95, 100}, {1.05, 110}, {5.95, 110}, {6.05, 120}, {11.05, 130}};
  for (const Case& c : cases) {
    // SetUp has already used some time, so the wait is what remains until the wanted moment.
    seconds(c.at - world.time().time());
    EXPECT_EQ(state().gold, c.gold) << "at " << world.time().time();
  }
  world.time().setTimeScale(0.0f);
  // Twelve seconds would hold at least two payments if the income ran on while paused.
  seconds(12.0);
  EXPECT_EQ(state().gold, 130);
}

TEST_F(DeploymentTest, UnitButtonIPicksTroopI) {
  // It was created as "Unit button"; by the end of the first frame it bears its index as its name.
  EXPECT_EQ(buttons[1]->gameObject().name(), "1");
  buttons[1]->press();
  EXPECT_EQ(manager->selectedUnit, 1);
  // Exactly the archer's price, so the purchase would fail if it were charged more than 35.
  state().gold = 35;
  tap(screenOf({5, 0, 5}));
  ASSERT_EQ(knights(), 1);
  EXPECT_NE(world.findWithTag("Knight")->getComponent<game::archer>(), nullptr);
  buttons[0]->press();
  EXPECT_EQ(manager->selectedUnit, 0);
}

TEST_F(DeploymentTest, BombChargesThenKillsEveryEnemyWithinHalfItsRange) {
  const glm::vec2 pixel{500.0f, 500.0f};
  engine::RaycastHit hit;
  // Finds the landing point through the same pixel the bomb is aimed at later, so the distances
  // below are measured from the real centre.
  ASSERT_TRUE(engine::physics::raycast(world, camera->screenPointToRay(pixel), hit));
  // Enemies exactly half the range from where the bomb will land, in five directions.
  auto atExactly = [&](glm::vec3 dir) {
    glm::vec3 p = hit.point + dir * 5.0f;
    // Rounding can leave the computed distance a hair off 5, so x is moved by the smallest
    // possible float step, at most 64 times, until it is exact. Without this, the check on the
    // edge of the range could fail by rounding alone.
    for (int i = 0; i < 64 && glm::distance(p, hit.point) != 5.0f; ++i)
      p.x = std::nextafter(p.x, glm::distance(p, hit.point) > 5.0f ? hit.point.x : 1e9f);
    return p;
  };
  // Soldiers that stand still keep their exact distance, and without damage they cannot hurt each
  // other, so any loss of life comes from the bomb.
  SoldierSetup still;
  still.walks = false;
  still.damage = 0.0f;
  still.addGold = 7;
  for (glm::vec3 dir : {glm::vec3(1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(0.6f, 0, 0.8f), glm::vec3(-0.8f, 0, 0.6f),
                        glm::vec3(0.0f, 0, 0.0f)}) {
    const glm::vec3 p = atExactly(dir);
    // The zero direction puts an enemy at the centre. It can never be 5 away, so its 64 tiny steps
    // run out and the exact check is skipped.
    if (dir != glm::vec3(0.0f)) {
      ASSERT_EQ(glm::distance(p, hit.point), 5.0f);
    }
    enemy(p, still);
  }
  // A hundredth of a unit beyond the range, to show that the edge is sharp.
  game::Character& outside = enemy(hit.point + glm::vec3(5.01f, 0, 0), still);
  game::Character& friendly = knight(hit.point + glm::vec3(1, 0, 0), still);
  frames();
  EXPECT_FALSE(bombButton->interactable);
  EXPECT_EQ(bar->color, engine::Color(1, 0, 0, 1));
  // 2.1 seconds at 0.5 would give 1.05; the progress must stop at exactly 1.
  seconds(2.1);
  EXPECT_EQ(manager->bombProgress, 1.0f);
  EXPECT_TRUE(bombButton->interactable);
  EXPECT_EQ(bar->color, engine::Color(0, 1, 1, 1));

  manager->placeBomb();
  world.input().mouseMove(pixel);
  frames();
  EXPECT_TRUE(light->gameObject().activeSelf());
  EXPECT_NEAR(light->transform().position().y, 75.0f, 1e-4f);
  EXPECT_EQ(light->spotAngle, 10.0f);

  // Read just before the drop, since income was paid while the bomb charged.
  const int gold = state().gold;
  // The press itself drops the bomb; the release comes after the checks on the spent charge.
  world.input().mouseButton(0, true);
  frames();
  EXPECT_EQ(manager->bombProgress, 0.0f);
  EXPECT_FALSE(manager->isPlacingBomb);
  EXPECT_FALSE(light->gameObject().activeSelf());
  world.input().mouseButton(0, false);
  frames();  // the soldiers die in their own next update
  EXPECT_EQ(state().enemiesKilled, 5);
  EXPECT_EQ(state().gold, gold + 5 * 7);
  // The enemy left is the one at 5.01; the knight one unit from the centre must keep its full
  // life.
  EXPECT_EQ(world.findGameObjectsWithTag("Enemy").size(), 1u);
  EXPECT_TRUE(outside.gameObject().activeSelf());
  EXPECT_EQ(friendly.lives, 100.0f);
}

TEST_F(DeploymentTest, PressingAButtonWhilePlacingCancelsTheBomb) {
  // Set by hand to skip the two seconds of charging.
  manager->bombProgress = 1.0f;
  manager->placeBomb();
  tap(overPanel());
  EXPECT_FALSE(manager->isPlacingBomb);
  // Cancelling keeps the charge, so the bomb can be placed again at once.
  EXPECT_EQ(manager->bombProgress, 1.0f);
  EXPECT_FALSE(light->gameObject().activeSelf());
}

TEST_F(DeploymentTest, DragBoxSelectsKnightsInsideAndXOrLeavingSelectionModeDeselects) {
  game::Character& inside = knight({10, 0, 10});
  game::Character& outside = knight({-30, 0, -30});
  frames();
  pressKey("space");
  EXPECT_TRUE(state().selectionMode);
  // The box is drawn from the ground point (0, 0, 0) to (20, 0, 20), which puts the first knight
  // in its middle and leaves the second outside.
  world.input().mouseMove(screenOf({0, 0, 0}));
  world.input().mouseButton(0, true);
  frames();
  EXPECT_TRUE(manager->visible);
  world.input().mouseMove(screenOf({20, 0, 20}));
  frames();
  // The button is still down: knights are marked while the box grows, not when it is let go.
  EXPECT_TRUE(inside.selected);
  EXPECT_FALSE(outside.selected);
  const engine::Rect box = manager->selectionRect();
  EXPECT_NEAR(box.width, 200.0f, 0.5f);
  // The box is measured from the top of the 1000 pixel screen, while screenOf counts from the
  // bottom, hence the subtraction.
  EXPECT_NEAR(box.y, 1000.0f - screenOf({20, 0, 20}).y, 0.5f);

  // Space twice within one drag: selection mode off and on again; the drag goes on.
  pressKey("space");
  EXPECT_FALSE(state().selectionMode);
  pressKey("space");
  EXPECT_TRUE(state().selectionMode);
  // isDown has to survive the mode changes, or the release below would no longer end this drag.
  EXPECT_TRUE(manager->isDown);
  world.input().mouseButton(0, false);
  frames();
  EXPECT_FALSE(manager->visible);
  EXPECT_TRUE(inside.selected);

  world.input().key("x", true);
  frames();
  world.input().key("x", false);
  EXPECT_FALSE(inside.selected);

  // Selected by hand with the target marker on, so that leaving selection mode has both to clear.
  inside.selected = true;
  marker->setActive(true);
  pressKey("space");
  EXPECT_FALSE(inside.selected);
  EXPECT_FALSE(marker->activeSelf());
}

}  // namespace
}  // namespace field_test
