// Camera maths as taps use it: rays through screen points, and world points back onto the screen.
#include <cmath>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/input/Input.h"

namespace physics_test {
namespace {

using engine::physics::raycast;

// Each test starts from a fresh world with the same five targets, so a test only adds a camera and
// checks which name a screen point gives back.
class CameraPickingTest : public PhysicsFixture {
 protected:
  // A 200 × 200 ground with a marker box at the centre and four around it.
  void SetUp() override {
    auto& ground = object("ground");
    // The plane mesh is 10 units wide at scale 1, so 20 makes it 200. It has to be this large
    // because the round-trip test asserts that even the corner taps of the tilted views land on
    // something.
    ground.transform().setLocalScale({20, 1, 20});
    ground.addComponent<engine::MeshCollider>();
    // Unit boxes centred at y = 0.5 stand on the ground with their tops at y = 1. A camera at
    // height 20 therefore sees those tops at depth 19, which the perspective offsets below rely
    // on.
    box("centre", {0, 0.5f, 0});
    box("north", {0, 0.5f, 4});
    box("south", {0, 0.5f, -4});
    box("east", {4, 0.5f, 0});
    box("west", {-4, 0.5f, 0});
  }

  // Gives the name of the nearest collider under the point, or an empty string for a miss. A tap
  // that slips past a marker returns "ground", so a failure shows where it landed.
  std::string tapped(const engine::Camera& cam, glm::vec2 screenPoint) {
    engine::RaycastHit hit;
    if (!raycast(world, cam.screenPointToRay(screenPoint), hit)) return "";
    return hit.gameObject()->name();
  }
};

struct View {
  const char* name;
  bool orthographic;
  glm::vec3 position;
  glm::vec3 euler;
};

// Every view has the world origin on its axis, which the screen-centre test needs. For example,
// from (0, 15, -15) a pitch of 45 looks along (0, -1, 1), and from (-15, 15, 0) the extra yaw of
// 90 turns that to (1, -1, 0).
const View kViews[] = {
    {"perspective, straight down", false, {0, 20, 0}, {90, 0, 0}},
    {"orthographic, straight down", true, {0, 20, 0}, {90, 0, 0}},
    {"perspective, tilted", false, {0, 15, -15}, {45, 0, 0}},
    {"orthographic, tilted and turned", true, {-15, 15, 0}, {45, 90, 0}},
};

TEST_F(CameraPickingTest, ARayThroughTheScreenCentreHitsTheObjectAtTheCentre) {
  for (const View& v : kViews) {
    SCOPED_TRACE(v.name);
    auto& cam = camera(v.position, v.euler, v.orthographic);
    const glm::vec2 size = world.input().screenSize();
    EXPECT_EQ(size, glm::vec2(1280, 720)) << "the headless default";
    EXPECT_EQ(tapped(cam, size * 0.5f), "centre");
    world.destroy(cam.gameObject());
    // Destruction takes effect at the end of a frame, so one is run to clear the old camera before
    // the next view adds its own.
    world.frame(1.0 / 60);
  }
}

TEST_F(CameraPickingTest, LookingStraightDownPlusZIsTowardTheTopOfTheScreen) {
  for (bool orthographic : {false, true}) {
    SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
    auto& cam = camera({0, 20, 0}, {90, 0, 0}, orthographic);
    cam.orthographicSize = 8.0f;
    cam.fieldOfView = 40.0f;
    // 4 units off centre is 4 / 8 of the half height (orthographic), or tan-scaled at depth 19 (perspective).
    const float offset = orthographic ? 180.0f : 360.0f * (4.0f / 19.0f) / std::tan(glm::radians(20.0f));
    // Screen y grows upwards, so adding the offset moves toward +z. The offset is 180 pixels in
    // the orthographic case and about 208 in perspective. It serves x as well because pixels are
    // square.
    EXPECT_EQ(tapped(cam, {640, 360 + offset}), "north");
    EXPECT_EQ(tapped(cam, {640, 360 - offset}), "south");
    EXPECT_EQ(tapped(cam, {640 + offset, 360}), "east");
    EXPECT_EQ(tapped(cam, {640 - offset, 360}), "west");
    world.destroy(cam.gameObject());
    world.frame(1.0 / 60);
  }
}

TEST_F(CameraPickingTest, WorldToScreenPointOfAHitGivesBackTheTappedPoint) {
  const glm::vec2 taps[] = {{640, 360}, {0, 0}, {1279, 719}, {100, 650}, {1200, 40}, {333.5f, 222.25f}};
  for (const View& v : kViews) {
    SCOPED_TRACE(v.name);
    auto& cam = camera(v.position, v.euler, v.orthographic);
    for (const glm::vec2& tap : taps) {
      SCOPED_TRACE(testing::Message() << tap.x << ", " << tap.y);
      const engine::Ray ray = cam.screenPointToRay(tap);
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      engine::RaycastHit hit;
      ASSERT_TRUE(raycast(world, ray, hit));
      // The result holds pixels in x and y and the depth from the camera in z. That depth is what
      // lets screenToWorldPoint undo the projection below.
      const glm::vec3 back = cam.worldToScreenPoint(hit.point);
      EXPECT_NEAR(back.x, tap.x, 0.02f);
      EXPECT_NEAR(back.y, tap.y, 0.02f);
      EXPECT_GT(back.z, cam.nearClipPlane);
      const glm::vec3 again = cam.screenToWorldPoint(back);
      EXPECT_NEAR(glm::distance(again, hit.point), 0.0f, 5e-3f);
    }
    world.destroy(cam.gameObject());
    world.frame(1.0 / 60);
  }
}

TEST_F(CameraPickingTest, SizeAndFieldOfViewSetWhatTheScreenEdgesSee) {
  auto& cam = camera({0, 0, -10}, {0, 0, 0}, true);
  cam.orthographicSize = 3.0f;
  engine::Ray top = cam.screenPointToRay({640, 720});
  EXPECT_NEAR(top.origin.y, 3.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(top.direction, glm::vec3(0, 0, 1)), 0.0f, 1e-6f);
  engine::Ray right = cam.screenPointToRay({1280, 360});
  // The size is half the height in world units, and the width follows from the aspect: 3 × 1280 /
  // 720 is about 5.33.
  EXPECT_NEAR(right.origin.x, 3.0f * 1280.0f / 720.0f, 1e-4f);

  cam.orthographic = false;
  cam.fieldOfView = 90.0f;
  top = cam.screenPointToRay({640, 720});
  // The camera looks along +z, so the arc cosine of direction.z is the angle off the view axis.
  // The field of view is vertical, so the top edge lies at half of 90 degrees.
  EXPECT_NEAR(glm::degrees(std::acos(top.direction.z)), 45.0f, 1e-3f);
  EXPECT_NEAR(top.origin.z, -10.0f + cam.nearClipPlane, 1e-4f) << "the ray starts on the near plane";

  world.input().setScreenSize({800, 800});
  right = cam.screenPointToRay({800, 400});
  EXPECT_NEAR(glm::degrees(std::acos(right.direction.z)), 45.0f, 1e-3f) << "square screen, same angle both ways";
  EXPECT_NEAR(cam.aspect(), 1.0f, 1e-6f);

  // At 0 the near plane passes through the eye, so a direction taken from the eye to a point on
  // that plane would have no length.
  cam.nearClipPlane = 0.0f;
  const engine::Ray fromEye = cam.screenPointToRay({400, 400});
  EXPECT_NEAR(glm::distance(fromEye.direction, glm::vec3(0, 0, 1)), 0.0f, 1e-6f) << "a near plane at 0 still aims";
}

TEST_F(CameraPickingTest, ScreenPointsIgnoreTheCamerasOwnScale) {
  auto& cam = camera({2, 12, -3}, {60, 20, 0});
  const glm::vec3 target(1.5f, 0.25f, 2.0f);
  const glm::vec3 plain = cam.worldToScreenPoint(target);
  // An uneven scale would stretch the view differently along each axis if it entered the camera's
  // matrices.
  cam.transform().setLocalScale({2, 3, 0.5f});
  const glm::vec3 scaled = cam.worldToScreenPoint(target);
  EXPECT_NEAR(glm::distance(plain, scaled), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(cam.screenToWorldPoint(scaled), target), 0.0f, 1e-4f);
}

TEST_F(CameraPickingTest, TheMainCameraIsTheFirstActiveEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(engine::Camera::main(world), nullptr);
  // A camera without the tag does not count, even when it is the only one.
  object("untagged").addComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::main(world), nullptr);
  auto& first = camera({0, 10, 0}, {90, 0, 0});
  auto& second = camera({0, 20, 0}, {90, 0, 0});
  EXPECT_EQ(engine::Camera::main(world), &first);
  // Each switch below shows in the very next lookup, with no frame in between.
  first.gameObject().setActive(false);
  EXPECT_EQ(engine::Camera::main(world), &second);
  first.gameObject().setActive(true);
  first.setEnabled(false);
  EXPECT_EQ(engine::Camera::main(world), &second);
  second.gameObject().setTag("Untagged");
  EXPECT_EQ(engine::Camera::main(world), nullptr);
}

}  // namespace
}  // namespace physics_test
