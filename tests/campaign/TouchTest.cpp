// Touch orders: what a tap selects, orders or clears, by touch and by mouse, through rays from the main
// camera onto the bases' colliders.
#include "CampaignWorld.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace campaign_test {
namespace {

using game::baseManager;
using game::globalTouchManager;

// SetUp parks the ring here, and the tests compare against this value exactly: the ring has to be
// back at these very coordinates once a selection is cleared, and still at them after a tap that
// shows nothing.
const glm::vec3 kParking(-12.0f, 0.19f, 10.0f);

// Fixture with a camera looking straight down, a background to tap and the parked ring. A test
// adds its bases first, then calls addTouchManager, and only then taps, so the manager starts in a
// world that already holds the bases.
class TouchTest : public CampaignWorld {
 protected:
  void SetUp() override {
    CampaignWorld::SetUp();
    engine::GameObject& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0, 20, 0});
    camera.transform().setEulerAngles({90, 0, 0});
    // Looking down without perspective, the camera maps x and z to the screen whatever an object's
    // height, so a tap aimed at a base's position lands on its collider.
    auto& lens = camera.addComponent<engine::Camera>();
    lens.orthographic = true;
    lens.orthographicSize = 8.0f;

    engine::GameObject& background = world.createObject("Background");
    background.setTag("Deactivator");
    background.transform().setPosition({0, -0.1f, 0});
    // The slab is centred at y -0.1 and 0.02 thick, so its top is at -0.09, just below the bases.
    // It covers x from -20 to 20 and z from -15 to 15, which catches a tap that misses the bases.
    background.addComponent<engine::BoxCollider>().size = {40, 0.02f, 30};

    ring = &world.createObject("SelectionRing");
    ring->transform().setPosition(kParking);
    ring->transform().setLocalScale({1, 0.5f, 1});
  }

  baseManager& addTappableBase(BaseSetup setup) {
    baseManager& base = addBase(setup);
    // The collider is one unit wide but reaches 50 units up and down from the base, through the
    // background slab. A tap there is expected to report the base, not the background.
    base.gameObject().addComponent<engine::BoxCollider>().size = {1, 100, 1};
    return base;
  }

  void addTouchManager() {
    engine::GameObject& object = world.createObject("TouchManager");
    object.setTag("GlobalTouchManager");
    // The object is switched off while its component is added, so the manager first becomes active
    // with selectionCircle already assigned.
    object.setActive(false);
    object.addComponent<globalTouchManager>().selectionCircle = ring;
    object.setActive(true);
    world.createObject("___SceneGraph").addComponent<game::sceneGraph>();
    frames(2);
  }

  // Drops the depth and keeps the pixel position, which is the form the input calls take.
  glm::vec2 screenPoint(const glm::vec3& at) {
    const glm::vec3 s = engine::Camera::main(world)->worldToScreenPoint(at);
    return {s.x, s.y};
  }

  /// A finger down on the point, up a frame later, then two frames more: an order clears the selection 0.02
  /// seconds after the tap.
  void tap(const glm::vec3& at) {
    // The point is worked out once, so the finger goes down and up at the same pixel. Each event
    // sits between beginFrame and world.frame, so that the frame which follows is the one that
    // reads it.
    const glm::vec2 p = screenPoint(at);
    world.input().beginFrame(static_cast<float>(kFrame));
    world.input().touchDown(0, p);
    world.frame(kFrame);
    world.input().beginFrame(static_cast<float>(kFrame));
    world.input().touchUp(0, p);
    world.frame(kFrame);
    frames(2);
  }
  void tap(baseManager& base) { tap(base.transform().position()); }
  void click(const glm::vec3& at) {
    const glm::vec2 p = screenPoint(at);
    world.input().beginFrame(static_cast<float>(kFrame));
    // The pointer is moved before the button goes down, so the press happens at the point. Unlike
    // tap, no frames follow the release, so a test that clicks to give an order would have to run
    // them itself.
    world.input().mouseMove(p);
    world.input().mouseButton(0, true);
    world.frame(kFrame);
    world.input().beginFrame(static_cast<float>(kFrame));
    world.input().mouseButton(0, false);
    world.frame(kFrame);
  }

  // Searches the world afresh on each call, so the list shows the convoys of that moment. The
  // pointers belong to the world; take them again after running frames that may remove a convoy.
  std::vector<game::troopMover*> convoys() {
    std::vector<game::troopMover*> out;
    for (auto* c : world.findGameObjectsWithTag("Troop")) out.push_back(c->getComponent<game::troopMover>());
    return out;
  }

  // Owned by the world and set by SetUp; addTouchManager hands it to the manager.
  engine::GameObject* ring = nullptr;
};

// The default garrison is odd on purpose of the arithmetic: half of 9 is 4, so the tests can tell
// rounding down from rounding up. `reach` lists the node numbers the base may send troops to.
BaseSetup at(Side side, int node, glm::vec3 position, int garrison = 9, std::vector<int> reach = {},
            Kind kind = Kind::ground) {
  BaseSetup setup;
  setup.side = side;
  setup.node = node;
  setup.position = position;
  setup.garrison = garrison;
  setup.capacity = garrison;  // no growth: the counts stay as set
  setup.reach = std::move(reach);
  setup.kind = kind;
  return setup;
}

// The tap does arrive, as objectTapped shows, but a neutral base gets neither the log line nor the
// ring that an enemy base gets.
TEST_F(TouchTest, TapOnANeutralBaseWithNothingSelectedDoesNothing) {
  baseManager& neutral = addTappableBase(at(Side::neutral, 1, {3, 0, 0}));
  addTouchManager();
  engine::log::Capture log;
  tap(neutral);
  EXPECT_EQ(game::TouchState::of(world).objectTapped.get(), &neutral.gameObject());
  EXPECT_FALSE(game::TouchState::of(world).selectedBase);
  EXPECT_FALSE(log.contains("Tapped base name: "));
  EXPECT_EQ(ring->transform().position(), kParking);
}

TEST_F(TouchTest, TapOnAnEnemyBaseMovesTheRingUnderItButSelectsNothing) {
  baseManager& enemy = addTappableBase(at(Side::enemy, 1, {3, 0, 2}));
  addTouchManager();
  engine::log::Capture log;
  tap(enemy);
  EXPECT_FALSE(game::TouchState::of(world).selectedBase);
  EXPECT_TRUE(log.contains("Tapped base name: " + enemy.gameObject().name() + " - "));
  // The ring sits 0.05 below the base and 0.35 nearer the bottom of the view: for a base at z 2
  // that is 1.65.
  EXPECT_NEAR(glm::length(ring->transform().position() - glm::vec3(3, -0.05f, 1.65f)), 0.0f, 1e-4f);
  const glm::vec3 scale = ring->transform().localScale();
  // The ring becomes 2.47 wide and 1.14 deep, while y keeps the 0.5 given in SetUp.
  EXPECT_NEAR(scale.x, 1.9f * 1.3f, 1e-4f);
  EXPECT_NEAR(scale.y, 0.5f, 1e-6f);
  EXPECT_NEAR(scale.z, 1.9f * 0.6f, 1e-4f);
  EXPECT_EQ(game::TouchState::of(world).selectionCircleTarget.get(), &enemy.gameObject());
}

TEST_F(TouchTest, FirstTapSelectsHalfTheGarrisonAndTheSecondAllOfIt) {
  baseManager& own = addTappableBase(at(Side::captured, 1, {-3, 0, 0}, 9, {2}));
  baseManager& neighbour = addTappableBase(at(Side::neutral, 2, {3, 0, 0}));
  baseManager& other = addTappableBase(at(Side::enemy, 3, {0, 0, 5}));
  addTouchManager();
  tap(own);
  EXPECT_EQ(game::TouchState::of(world).selectedBase.get(), &own.gameObject());
  EXPECT_EQ(game::TouchState::of(world).selectionLevel, 1);
  EXPECT_TRUE(own.isHalfSelected);
  // Half of 9 in whole troops is 4. Node 2 is in the reach list and lights up; node 3 is not and
  // stays dark.
  EXPECT_EQ(own.totalSelectedUnit, 4);
  EXPECT_TRUE(neighbour.isHighlighted);
  EXPECT_FALSE(other.isHighlighted);
  EXPECT_TRUE(own.selectedUnitBubble->activeSelf());
  // A copy, not a reference, so the comparison after the second tap would notice a ring that
  // moved.
  const glm::vec3 ringAt = ring->transform().position();

  tap(own);
  EXPECT_EQ(game::TouchState::of(world).selectionLevel, 2);
  EXPECT_TRUE(own.isDoubleSelected);
  EXPECT_EQ(own.totalSelectedUnit, 9);
  EXPECT_EQ(ring->transform().position(), ringAt);  // the ring stays while a base is selected
}

TEST_F(TouchTest, TapOnAReachableBaseOrdersTheConvoyAndThenClearsTheSelection) {
  baseManager& own = addTappableBase(at(Side::captured, 1, {-3, 0, 0}, 9, {2}));
  baseManager& target = addTappableBase(at(Side::neutral, 2, {3, 0, 0}));
  addTouchManager();
  // Two taps select the whole garrison, so the convoy carries all 9 and the base is left with 0.
  tap(own);
  tap(own);
  engine::log::Capture log;
  tap(target);
  const auto sent = convoys();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->troopPower, 9);
  EXPECT_EQ(sent[0]->destination.get(), &target.transform());
  EXPECT_EQ(own.baseCurrentPopulation, 0);
  EXPECT_TRUE(own.goodRetreatBonus);
  EXPECT_FALSE(game::TouchState::of(world).selectedBase);
  EXPECT_EQ(game::TouchState::of(world).selectionLevel, 0);
  EXPECT_FALSE(own.isDoubleSelected || own.isHalfSelected || target.isHighlighted);
  EXPECT_EQ(ring->transform().position(), kParking);
  EXPECT_TRUE(log.contains("Deselected all bases !"));
  // Clearing the selection does not clear objectTapped, which still holds the last object hit.
  EXPECT_EQ(game::TouchState::of(world).objectTapped.get(), &target.gameObject());
}

// Node 3 is missing from the reach list {2}. The refused order sends nothing and keeps all 9
// troops at home, yet it clears the selection just as an accepted one does.
TEST_F(TouchTest, GroundBaseCannotOrderOutsideItsReach) {
  baseManager& own = addTappableBase(at(Side::captured, 1, {-3, 0, 0}, 9, {2}));
  addTappableBase(at(Side::neutral, 2, {3, 0, 0}));
  baseManager& far = addTappableBase(at(Side::enemy, 3, {0, 0, 5}));
  addTouchManager();
  tap(own);
  engine::log::Capture log;
  tap(far);
  EXPECT_TRUE(log.contains("There is no way!"));
  EXPECT_FALSE(game::TouchState::of(world).selectedBase);
  EXPECT_TRUE(convoys().empty());
  EXPECT_EQ(own.baseCurrentPopulation, 9);
}

// The reach list is empty, so only the base's kind lets this order through. One tap selects 4 of
// 9, which leaves 5 behind.
TEST_F(TouchTest, AerialBaseOrdersToAnyBase) {
  baseManager& air = addTappableBase(at(Side::captured, 1, {-3, 0, 0}, 9, {}, Kind::aerial));
  baseManager& far = addTappableBase(at(Side::outlander, 3, {0, 0, 5}));
  addTouchManager();
  tap(air);
  tap(far);
  const auto sent = convoys();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->troopPower, 4);
  EXPECT_EQ(sent[0]->troopAppliance, TroopKind::aerial);
  EXPECT_EQ(air.baseCurrentPopulation, 5);
}

TEST_F(TouchTest, HalfOfOneTroopIsNothingToSendButTheOrderStillClearsTheSelection) {
  baseManager& own = addTappableBase(at(Side::captured, 1, {-3, 0, 0}, 1, {2}));
  baseManager& target = addTappableBase(at(Side::neutral, 2, {3, 0, 0}));
  addTouchManager();
  tap(own);
  // Half of 1 rounds down to 0, so the base is selected with nothing to send.
  EXPECT_EQ(own.totalSelectedUnit, 0);
  engine::log::Capture log;
  tap(target);
  EXPECT_TRUE(log.contains("there is no troop in the base. please wait a little ;)"));
  EXPECT_TRUE(convoys().empty());
  EXPECT_FALSE(game::TouchState::of(world).selectedBase);
  EXPECT_EQ(own.baseCurrentPopulation, 1);
}

// With a base already selected, a tap on a second own base makes it the destination instead of the
// new selection.
TEST_F(TouchTest, TapOnAnotherOwnBaseOrdersAReinforcement) {
  baseManager& own = addTappableBase(at(Side::captured, 1, {-3, 0, 0}, 8, {2}));
  baseManager& second = addTappableBase(at(Side::captured, 2, {3, 0, 0}, 8, {1}));
  addTouchManager();
  tap(own);
  tap(second);
  ASSERT_EQ(convoys().size(), 1u);
  EXPECT_EQ(convoys()[0]->destination.get(), &second.transform());
  EXPECT_FALSE(second.isHalfSelected);
  EXPECT_FALSE(game::TouchState::of(world).selectedBase);
}

TEST_F(TouchTest, TapOnTheBackgroundClearsTheSelection) {
  baseManager& own = addTappableBase(at(Side::captured, 1, {-3, 0, 0}, 8, {2}));
  addTouchManager();
  tap(own);
  // Without this check the test would also pass if the first tap had selected nothing.
  ASSERT_TRUE(game::TouchState::of(world).selectedBase);
  // This point is clear of the base, whose collider ends at x -2.5, and well within the background
  // slab.
  tap(glm::vec3(6, 0, -5));
  EXPECT_FALSE(game::TouchState::of(world).selectedBase);
  EXPECT_FALSE(own.isHalfSelected);
  EXPECT_EQ(game::TouchState::of(world).objectTapped->name(), "Background");
}

TEST_F(TouchTest, MouseClickIsATapToo) {
  baseManager& own = addTappableBase(at(Side::captured, 1, {-3, 0, 0}, 8, {2}));
  addTouchManager();
  click(own.transform().position());
  EXPECT_EQ(game::TouchState::of(world).selectedBase.get(), &own.gameObject());
}

TEST_F(TouchTest, NoTapIsReadOnceTheLevelIsDecided) {
  baseManager& own = addTappableBase(at(Side::captured, 1, {-3, 0, 0}, 8, {2}));
  addTouchManager();
  // Set after the manager has started, so the tap is refused because the level is decided and not
  // because the manager never got going.
  game::CampaignState::of(world).GameIsFinished = true;
  tap(own);
  EXPECT_FALSE(game::TouchState::of(world).selectedBase);
  EXPECT_FALSE(own.isHalfSelected);
}

}  // namespace
}  // namespace campaign_test
