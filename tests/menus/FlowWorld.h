#pragma once
// A world on the game's own assets for the menus, the HUD and the result board: a campaign camera, copies of
// the game's templates, frames, taps on 3D buttons through the main camera, keys. Each case has a fresh
// world, and so fresh menu and campaign state.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/campaign/battlefield/gameManager.h"
#include "game/campaign/results/winPlane.h"
#include "game/menus/campaignLevelSelect.h"
#include "game/menus/endlessManager.h"
#include "game/menus/hudManagaer.h"
#include "game/menus/musicPlayer.h"
#include "game/menus/MenusState.h"
#include "game/menus/nowLoading.h"

namespace flow_test {

constexpr double kFrame = 1.0 / 60.0;

class FlowWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::resetForTests();
    world.scenes().loadBuildList();
  }

  /// The campaign levels' camera: orthographic, looking straight down, +z to the top of the screen.
  engine::Camera& addCamera() {
    engine::GameObject& object = world.createObject("Main Camera");
    object.setTag("MainCamera");
    object.transform().setPosition({0.0f, 20.0f, 1.0f});
    object.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto& camera = object.addComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 8.0f;
    return camera;
  }

  engine::GameObject& copy(const std::string& templatePath) {
    return world.instantiate(*world.assets().load<engine::Template>(templatePath));
  }

  /// Replaces the running scene by an empty one of this name (the board and the loaders read the name).
  void runScene(const std::string& name) { world.scenes().loadFileNow("scenes/empty.json", name); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.input().beginFrame(static_cast<float>(kFrame));
      world.frame(kFrame);
    }
  }
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

  /// The screen point where the main camera shows `object`.
  glm::vec2 screenPointOf(const engine::GameObject& object) {
    const glm::vec3 p = engine::Camera::main(world)->worldToScreenPoint(object.transform().position());
    return {p.x, p.y};
  }
  /// One frame with a finger lifted at `point`.
  void tapAt(glm::vec2 point) {
    world.input().beginFrame(static_cast<float>(kFrame));
    world.input().touchDown(0, point);
    world.input().touchUp(0, point);
    world.frame(kFrame);
  }
  void tap(const engine::GameObject& object) { tapAt(screenPointOf(object)); }
  /// One frame in which `name` goes down, then one in which it comes up.
  void press(const std::string& name) {
    world.input().beginFrame(static_cast<float>(kFrame));
    world.input().key(name, true);
    world.frame(kFrame);
    world.input().beginFrame(static_cast<float>(kFrame));
    world.input().key(name, false);
    world.frame(kFrame);
  }

  /// A fresh world for the next case of a table, on the same saved settings: none of the last case's
  /// objects or menu and campaign state is left.
  void newWorld() {
    engine::WorldConfig config;
    config.prefs = world.sharedPrefs();
    worldStorage_.emplace(std::move(config));
    world.scenes().loadBuildList();
  }

 private:
  std::optional<engine::World> worldStorage_{std::in_place};

 protected:
  engine::World& world = *worldStorage_;
};

}  // namespace flow_test
