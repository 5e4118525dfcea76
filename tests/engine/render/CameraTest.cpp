// Cameras drawing into part of the screen: which cameras draw and in what order, and screen points that
// map into the camera's own rectangle.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

std::vector<std::string> drawn(World& world) {
  std::vector<Camera*> order;
  Camera::drawingOrder(world, order);
  std::vector<std::string> out;
  for (auto* c : order) out.push_back(c->gameObject().name());
  return out;
}

Camera& addCamera(World& world, const std::string& name, float depth, CameraClear clear, glm::vec4 rect = {0, 0, 1, 1}) {
  auto& cam = world.createObject(name).addComponent<Camera>();
  cam.depth = depth;
  cam.clearFlags = clear;
  cam.rect = rect;
  return cam;
}

void expectRect(glm::vec4 got, glm::vec4 expected) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], expected[i], 0.01f) << "component " << i;
}

TEST(CameraTest, DrawingOrderByDepthLeavingOutWhatAFullScreenClearPaintsOver) {
  World world;
  addCamera(world, "box", 2.0f, CameraClear::SolidColor, {0.75f, 0.0f, 0.25f, 0.25f});
  addCamera(world, "under", -1.0f, CameraClear::SolidColor);
  addCamera(world, "main", 0.0f, CameraClear::SolidColor);
  addCamera(world, "overlay", 1.0f, CameraClear::DepthOnly);
  addCamera(world, "off", 3.0f, CameraClear::SolidColor).setEnabled(false);
  world.createObject("hidden").addComponent<Camera>().depth = 5.0f;
  world.find("hidden")->setActive(false);
  EXPECT_EQ(drawn(world), (std::vector<std::string>{"main", "overlay", "box"}));

  // Without a full-screen clear above it, the lowest camera shows through and draws too.
  world.find("main")->getComponent<Camera>()->clearFlags = CameraClear::DepthOnly;
  EXPECT_EQ(drawn(world), (std::vector<std::string>{"under", "main", "overlay", "box"}));
}

TEST(CameraTest, ScreenPointsOfACameraInABoxMapIntoTheBox) {
  World world;
  world.input().setScreenSize({1000.0f, 500.0f});
  Camera& cam = addCamera(world, "box", 0.0f, CameraClear::SolidColor, {0.8f, 0.0f, 0.2f, 0.4f});
  cam.orthographic = true;
  cam.orthographicSize = 10.0f;
  cam.transform().setLocalPosition({0.0f, 50.0f, 0.0f});
  cam.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});  // straight down, +Z toward the top

  expectRect(cam.pixelRect(), {800.0f, 0.0f, 200.0f, 200.0f});
  EXPECT_NEAR(cam.aspect(), 1.0f, 1e-4f);  // the box's shape, not the screen's
  const glm::vec3 centre = cam.worldToScreenPoint({0.0f, 0.0f, 0.0f});
  EXPECT_NEAR(centre.x, 900.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 100.0f, 1e-3f);
  const glm::vec3 corner = cam.worldToScreenPoint({10.0f, 0.0f, 10.0f});
  EXPECT_NEAR(corner.x, 1000.0f, 1e-3f);
  EXPECT_NEAR(corner.y, 200.0f, 1e-3f);
  const Ray ray = cam.screenPointToRay({850.0f, 150.0f});
  EXPECT_NEAR(ray.origin.x, -5.0f, 1e-3f);
  EXPECT_NEAR(ray.origin.z, 5.0f, 1e-3f);

  // A rectangle running off the screen is kept on it.
  cam.rect = {0.9f, -0.5f, 0.5f, 1.0f};
  expectRect(cam.pixelRect(), {900.0f, 0.0f, 100.0f, 250.0f});
}

}  // namespace
}  // namespace engine
