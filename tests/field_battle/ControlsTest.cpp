// The battle camera and the touch layout: keys and wheel on the desktop, the held arrows of the touch
// strip, drags and pinches within the field's bounds, the deploy and gesture switches, the strip leaving
// with the battle's end, the layout kept or taken out by the run's choice, and the named-object tap test.
#include <gtest/gtest.h>

#include "FieldWorld.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/field_battle/CamController.h"
#include "game/field_battle/CharacterManager.h"
#include "game/field_battle/InputManager.h"
#include "game/field_battle/Mobile.h"

namespace field_test {
namespace {

// Tests feed keys, wheel, touches and clicks into world.input(), step the world with frames(), and
// compare the camera's position before and after. Switches that several components share, such as
// touchLayout, camEnabled and selectionMode, live in state(), so a test can set or read them
// directly. FieldRig is a base here, but it also stands alone, so a test can build further worlds
// of its own.
struct ControlsTest : ::testing::Test, FieldRig {
  ControlsTest() {
    // A camera looking along +z, level, so its axes are the world's.
    camera->transform().setPosition({0, 40, -50});
    // With no rotation, right is +x and forward is +z, so a test can read a move from a single
    // coordinate.
    camera->transform().setLocalEulerAngles({0, 0, 0});
    camera->orthographic = false;
    // The distances expected below are worked out from these two speeds, so changing one changes
    // the expectations.
    state().movespeed = 10.0f;
    state().zoomSpeed = 5.0f;
  }
  // Sets the choice to 1 before the component exists, so the layout stays whatever the device
  // reports. The strip is a child of the layout's object and is already there when Mobile is
  // added. Another call would add a second layout to the same world.
  game::Mobile& touchLayout() {
    state().touchLayout = 1;
    engine::GameObject& mobile = world.createObject("Mobile");
    buttons = &world.createObject("Buttons", &mobile.transform());
    return mobile.addComponent<game::Mobile>();
  }
  glm::vec3 cam() const { return camera->transform().position(); }
  // Null until touchLayout() has run; the world owns the object.
  engine::GameObject* buttons = nullptr;
};

TEST_F(ControlsTest, DesktopKeysMoveInTheCamerasOwnAxesAndTheWheelAlongForward) {
  auto& controller = camera->gameObject().addComponent<game::CamController>();
  (void)controller;
  // The quarter turn separates the camera's axes from the world's: a controller that moved "a"
  // along world -x would fail the direction check.
  camera->transform().setLocalEulerAngles({0, 90, 0});  // right is -z, forward +x
  frames();
  struct Case {
    const char* key;
    glm::vec3 direction;
  };
  // "w" and "s" go along the camera's up axis, not forward; moving forward is left to the wheel.
  for (const Case& c : {Case{"a", {0, 0, 1}}, Case{"d", {0, 0, -1}}, Case{"w", {0, 1, 0}}, Case{"s", {0, -1, 0}}}) {
    const glm::vec3 before = cam();
    world.input().key(c.key, true);
    frames(6);
    // The key is let go before the seventh frame, which must add nothing: the expected length
    // covers six frames.
    world.input().key(c.key, false);
    frames();
    const glm::vec3 moved = cam() - before;
    EXPECT_NEAR(glm::length(moved), 6 * kFrame * 10.0, 0.05) << c.key;
    // Both vectors have length 1, so 0.99 allows about 8 degrees off the axis; the distance was
    // checked separately above.
    EXPECT_GT(glm::dot(glm::normalize(moved), c.direction), 0.99f) << c.key;
  }
  const glm::vec3 before = cam();
  world.input().mouseWheel({0, 3});
  frames();
  // Forward is +x after the turn. Three wheel steps at zoom speed 5 give 15 times the frame time.
  EXPECT_NEAR(cam().x - before.x, 3 * kFrame * 5.0, 1e-3);
}

TEST_F(ControlsTest, HeldArrowsMoveTheCameraCancelOutAndStopWhilePaused) {
  game::Mobile& mobile = touchLayout();
  frames();
  mobile.moveCameraButtonDown("right");
  glm::vec3 before = cam();
  frames(6);
  // A held arrow moves at twice movespeed, so 20 units a second where a key gives 10.
  EXPECT_NEAR(cam().x - before.x, 6 * kFrame * 10.0 * 2.0, 1e-3);
  // "right" has not been released, so both directions are held from here.
  mobile.moveCameraButtonDown("left");
  before = cam();
  frames(6);
  EXPECT_NEAR(glm::distance(cam(), before), 0.0f, 1e-4f) << "left and right together cancel";
  mobile.moveCameraButtonUp("left");
  mobile.moveCameraButtonUp("right");
  mobile.moveCameraButtonDown("up");
  mobile.moveCameraButtonDown("sideways");  // not a direction: nothing
  // The pause begins while "up" is held. The arrow must stay held through it, because the camera
  // is expected to move again later without a new press.
  world.time().setTimeScale(0.0f);
  before = cam();
  frames(6);
  EXPECT_EQ(cam(), before) << "paused";
  world.time().setTimeScale(1.0f);
  frames(6);
  // The position was taken during the pause, so this distance comes from the six frames after it.
  // The "up" arrow goes ahead, unlike the "w" key, which raises the camera.
  EXPECT_NEAR(cam().z - before.z, 6 * kFrame * 20.0, 1e-3) << "up is along forward";
  mobile.moveCameraButtonUp("up");
  // Keys are the desktop's: with the touch layout they move nothing.
  camera->gameObject().addComponent<game::CamController>();
  before = cam();
  world.input().key("d", true);
  frames(3);
  EXPECT_EQ(cam(), before);
}

TEST_F(ControlsTest, TheStripGoesTheFrameAfterTheBattleIsDecided) {
  touchLayout();
  frames();
  EXPECT_TRUE(buttons->activeSelf());
  state().victory = true;
  frames();
  EXPECT_FALSE(buttons->activeSelf());
  // The strip is already hidden here, so this part checks that it stays hidden when a defeat
  // replaces the victory.
  state().victory = false;
  state().gameOver = true;
  frames();
  EXPECT_FALSE(buttons->activeSelf());
}

TEST_F(ControlsTest, TheLayoutIsKeptOrTakenOutByTheRunsChoice) {
  struct Case {
    int choice;
    bool touchDevice;
    bool present;
  };
  // 1 keeps the layout and 0 removes it, each against what the device says; -1 follows the device.
  for (const Case& c : {Case{1, false, true}, Case{0, true, false}, Case{-1, true, true}, Case{-1, false, false}}) {
    // A fresh world per case, so a layout kept by one case cannot count as present in the next.
    FieldRig rig;
    rig.state().touchLayout = c.choice;
    rig.world.input().setTouchIsMainInput(c.touchDevice);
    rig.world.createObject("Mobile").addComponent<game::Mobile>();
    // Asked once before the first frame and once after it: code that asks early must get the
    // answer that holds later.
    EXPECT_EQ(game::touchLayoutPresent(rig.world), c.present) << c.choice << " " << c.touchDevice;
    rig.frames();
    EXPECT_EQ(game::touchLayoutPresent(rig.world), c.present) << c.choice << " " << c.touchDevice;
  }
}

TEST_F(ControlsTest, ADragPansAndAPinchZoomsWithinTheBounds) {
  touchLayout();
  // Pitched 40 degrees down, so moving forward lowers the camera as well as taking it ahead.
  camera->transform().setLocalEulerAngles({40, 0, 0});
  auto& controller = camera->gameObject().addComponent<game::CamController>();
  // The start at (0, 40, -50) lies inside these bounds, so clamping does not move the camera
  // before a gesture does.
  controller.boundsMin = {-20, 10, -70};
  controller.boundsMax = {20, 60, 10};
  frames();
  engine::Input& in = world.input();
  // One finger dragged left: the view follows the ground, the camera goes right.
  glm::vec3 before = cam();
  // The frame after the touch gives the drag its starting point; the movement is measured from
  // there.
  in.touchDown(1, {500, 500});
  frames();
  in.touchMove(1, {400, 500});
  frames();
  EXPECT_GT(cam().x, before.x + 1.0f);
  EXPECT_NEAR(cam().y, before.y, 1e-4f) << "a pan keeps the height";
  // Dragged far: held at the bound.
  for (int i = 0; i < 20; ++i) {
    // The finger runs from 300 down to -1600, far past the screen's edge, so the pan would
    // overshoot the bound if it were not held.
    in.touchMove(1, {400.0f - 100.0f * static_cast<float>(i + 1), 500});
    frames();
  }
  EXPECT_NEAR(cam().x, 20.0f, 1e-4f);
  // Finger 1 is lifted and a frame passes, so the pinch starts as a new gesture rather than
  // continuing the drag.
  in.touchUp(1, {0, 500});
  frames();
  // Two fingers apart: closer along forward (down and ahead).
  before = cam();
  in.touchDown(1, {450, 500});
  in.touchDown(2, {550, 500});
  frames();
  // The gap between the fingers grows from 100 to 300 pixels.
  in.touchMove(1, {350, 500});
  in.touchMove(2, {650, 500});
  frames();
  EXPECT_LT(cam().y, before.y - 1.0f);
  EXPECT_GT(cam().z, before.z);
  // No gesture while the camera is held (selection mode).
  state().camEnabled = false;
  before = cam();
  // The fingers are still down and spread from 300 to 500 pixels, which would zoom again if
  // camEnabled were true.
  in.touchMove(1, {250, 500});
  in.touchMove(2, {750, 500});
  frames();
  EXPECT_EQ(cam(), before);
}

TEST_F(ControlsTest, AGestureThatStartsOnTheInterfaceLeavesTheCameraAlone) {
  touchLayout();
  camera->gameObject().addComponent<game::CamController>();
  engine::GameObject& canvas = world.createObject("Canvas");
  canvas.addComponent<engine::Canvas>();
  engine::GameObject& panel = world.createObject("Panel", &canvas.transform());
  auto& rect = panel.addComponent<engine::RectTransform>();
  // Anchor and pivot at the lower left corner make the panel cover pixels 0 to 200 both ways, so
  // the touch at (100, 100) starts on it.
  rect.anchorMin = rect.anchorMax = {0, 0};
  rect.pivot = {0, 0};
  rect.sizeDelta = {200, 200};
  panel.addComponent<engine::Image>();
  frames();
  const glm::vec3 before = cam();
  world.input().touchDown(1, {100, 100});
  frames();
  // The finger ends well outside the panel. Where the gesture began decides, not where the finger
  // is now.
  world.input().touchMove(1, {600, 100});
  frames();
  EXPECT_EQ(cam(), before);
}

TEST_F(ControlsTest, DeploySwitchAndGestureSwitch) {
  game::Mobile& mobile = touchLayout();
  // The test passes neither button to the layout, which has to find them in the world itself, so
  // both exist before the first frame.
  engine::GameObject& deploy = world.createObject("Deploy units button");
  auto& deployImage = deploy.addComponent<engine::Image>();
  engine::GameObject& gesture = world.createObject("Switch selection mode button");
  auto& gestureImage = gesture.addComponent<engine::Image>();
  auto& manager = world.createObject("Manager").addComponent<game::CharacterManager>();
  // Empty textures are enough, since the checks below compare pointers and not pictures.
  mobile.moveUnits = std::make_shared<engine::Texture>();
  mobile.selectUnits = std::make_shared<engine::Texture>();
  frames();

  EXPECT_TRUE(state().deployMode);
  mobile.toggleDeployMode();
  EXPECT_FALSE(state().deployMode);
  // The button is white while deploying is off and red while it is on.
  EXPECT_EQ(deployImage.color, engine::Color::white());
  EXPECT_TRUE(state().camEnabled);
  manager.selectCharacters();  // selection on: the camera is held
  EXPECT_TRUE(state().selectionMode);
  EXPECT_FALSE(state().camEnabled);
  // Deploying and selecting exclude each other, so this call also has to release the camera that
  // selection mode was holding.
  mobile.toggleDeployMode();  // deploying again ends the selection
  EXPECT_TRUE(state().deployMode);
  EXPECT_EQ(deployImage.color, engine::Color(1, 0, 0, 1));
  EXPECT_FALSE(state().selectionMode);
  EXPECT_TRUE(state().camEnabled);

  mobile.switchSelectionMode();
  EXPECT_TRUE(state().selectionModeMove);
  // The button shows the picture of the gesture now in force: moveUnits while selectionModeMove is
  // set, selectUnits otherwise.
  EXPECT_EQ(gestureImage.texture, mobile.moveUnits);
  mobile.switchSelectionMode();
  EXPECT_FALSE(state().selectionModeMove);
  EXPECT_EQ(gestureImage.texture, mobile.selectUnits);
}

TEST_F(ControlsTest, ThePointerPictureFollowsTheModeAndGoesWithTouch) {
  auto& manager = world.createObject("Manager").addComponent<game::CharacterManager>();
  // The paths differ because the quality settings report the pointer's picture by its path.
  auto deploy = std::make_shared<engine::Texture>(engine::Texture{"pictures/deploy.png", 32, 32});
  auto select = std::make_shared<engine::Texture>(engine::Texture{"pictures/select.png", 32, 32});
  manager.cursorTexture = deploy;
  manager.cursorTexture1 = select;
  engine::QualitySettings& quality = engine::QualitySettings::of(world);
  frames();
  EXPECT_EQ(quality.cursorPicture, "pictures/deploy.png");
  EXPECT_EQ(quality.cursorHotSpot, glm::ivec2(0, 0));
  manager.selectCharacters();
  frames();
  EXPECT_EQ(quality.cursorPicture, "pictures/select.png");
  // The layout arrives after a picture was already set, so the picture has to be cleared, not
  // merely left unset.
  touchLayout();
  frames();
  EXPECT_EQ(quality.cursorPicture, "");
}

TEST_F(ControlsTest, RotateCameraClampsThePitchAndIsSlowerOnTouch) {
  auto& controller = camera->gameObject().addComponent<game::CamController>();
  state().mouseSensitivity = 100.0f;
  state().clampAngle = 30.0f;
  frames();
  // The second argument drives the pitch, which stops at the clampAngle of 30 set above.
  controller.rotateCamera(0.0f, 100.0f);
  EXPECT_FLOAT_EQ(controller.rotationX, 30.0f);
  const float yaw = controller.rotationY;
  controller.rotateCamera(6.0f, 0.0f);
  const float desktopTurn = controller.rotationY - yaw;
  EXPECT_NEAR(desktopTurn, 100.0f * 6.0f * kFrame, 1e-3);
  // No frame runs before the next turn: the slower rate applies as soon as the layout is there.
  touchLayout();
  controller.rotateCamera(6.0f, 0.0f);
  // rotationY adds up over calls, so the desktop turn is subtracted first. The same input of 6
  // then turns a fifth as far: 120 times the frame time instead of 600.
  EXPECT_NEAR(controller.rotationY - yaw - desktopTurn, desktopTurn * 0.2f, 1e-3);
  EXPECT_NEAR(camera->transform().localEulerAngles().x, 30.0f, 1e-3);
}

TEST_F(ControlsTest, GetInputIsATapEndingOnTheNamedObject) {
  engine::GameObject& box = world.createObject("Crate");
  box.addComponent<engine::BoxCollider>().size = {4, 4, 4};
  // Straight above the crate and looking down, so the ray through its centre meets the crate
  // before the ground.
  camera->transform().setPosition({0, 100, 0});
  camera->transform().setLocalEulerAngles({90, 0, 0});
  frames();
  const glm::vec2 onBox = screenOf({0, 0, 0});
  world.input().mouseMove(onBox);
  world.input().mouseButton(0, true);
  EXPECT_FALSE(game::InputManager::GetInput(world, "Crate")) << "a press is not a tap";
  frames();
  world.input().mouseButton(0, false);
  // Asked before the next frame, while the release is still the current input.
  EXPECT_TRUE(game::InputManager::GetInput(world, "Crate"));
  // The same release does not count for the ground beneath, as the crate is hit first; the failed
  // question also leaves masterObjectTapped on the crate.
  EXPECT_FALSE(game::InputManager::GetInput(world, "Ground"));
  EXPECT_EQ(state().masterObjectTapped.get(), &box);
  frames();
  // Down and up without a frame between them still make a tap. The point (30, 0, 30) is clear of
  // the crate, which reaches 2 units from its centre.
  world.input().touchDown(1, screenOf({30, 0, 30}));
  world.input().touchUp(1, screenOf({30, 0, 30}));
  EXPECT_TRUE(game::InputManager::GetInput(world, "Ground"));
}

}  // namespace
}  // namespace field_test
