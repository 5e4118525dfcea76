#pragma once
// A small field battle built in code: a ground tagged "Battle ground" under a camera looking straight
// down, soldiers with their agent, clips, health bar and selection marker, castles, and taps and keys
// through the engine's input. Each case gets a fresh world, so the battle's class-wide values start over.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "game/field_battle/Castle.h"
#include "game/field_battle/Character.h"
#include "game/field_battle/FieldAgent.h"
#include "game/field_battle/FieldBattleState.h"
#include "game/field_battle/archer.h"

namespace field_test {

constexpr double kFrame = 1.0 / 60.0;

inline const std::vector<const char*> kClips = {"Idle", "Running", "Attacking", "Death"};

struct SoldierSetup {
  std::string tag = "Knight";
  float lives = 100.0f;
  float damage = 10.0f;
  float minAttackDistance = 20.0f;
  float castleStoppingDistance = 1.0f;
  int addGold = 5;
  float stoppingDistance = 1.5f;
  float speed = 3.5f;
  bool isArcher = false;
  /// Without an agent the soldier stays exactly where it is put (the crowd keeps agents on the mesh).
  bool walks = true;
};

/// Ground positions compared across, whatever height the navigation mesh lifted them to.
inline glm::vec2 across(const glm::vec3& p) { return {p.x, p.z}; }

inline std::string opponentTag(const std::string& tag) { return tag == "Knight" ? "Enemy" : "Knight"; }
inline std::string castleTagAgainst(const std::string& tag) {
  return tag == "Knight" ? "Enemy Castle" : "Player Castle";
}

/// Builds a soldier's parts on `object` (a live object or a template root).
inline game::Character& buildSoldier(engine::GameObject& object, const SoldierSetup& setup,
                                     const std::vector<const char*>& clipNames,
                                     const std::function<engine::GameObject&(std::string, engine::Transform*)>& make) {
  object.setTag(setup.tag);
  if (setup.walks) {
    auto& agent = object.addComponent<game::FieldAgent>();
    agent.stoppingDistance = setup.stoppingDistance;
    agent.speed = setup.speed;
  }
  auto& clips = object.addComponent<engine::Animation>();
  for (const char* name : clipNames) clips.addClip({name, 1.0f, engine::WrapMode::Loop});
  clips.clip = clipNames[0];
  engine::GameObject& health = make("Health", &object.transform());
  engine::GameObject& bar = make("Healthbar", &health.transform());
  bar.addComponent<engine::Slider>();
  make("selected object", &object.transform());
  if (setup.isArcher) object.addComponent<game::archer>();
  auto& soldier = object.addComponent<game::Character>();
  soldier.lives = setup.lives;
  soldier.damage = setup.damage;
  soldier.minAttackDistance = setup.minAttackDistance;
  soldier.castleStoppingDistance = setup.castleStoppingDistance;
  soldier.addGold = setup.addGold;
  soldier.attackTag = opponentTag(setup.tag);
  soldier.attackCastleTag = castleTagAgainst(setup.tag);
  return soldier;
}

/// A soldier template, as level data would give one.
inline engine::TemplateRef soldierTemplate(const SoldierSetup& setup, const std::string& name = "Soldier") {
  std::vector<std::unique_ptr<engine::GameObject>> nodes;
  nodes.push_back(std::make_unique<engine::GameObject>(nullptr, name));
  auto make = [&nodes](std::string n, engine::Transform* parent) -> engine::GameObject& {
    nodes.push_back(std::make_unique<engine::GameObject>(nullptr, std::move(n)));
    nodes.back()->transform().setParent(parent, false);
    return *nodes.back();
  };
  buildSoldier(*nodes.front(), setup, kClips, make);
  return std::make_shared<const engine::Template>("templates/test/" + name + ".json", std::move(nodes));
}

inline engine::TemplateRef markerTemplate(const std::string& name) {
  std::vector<std::unique_ptr<engine::GameObject>> nodes;
  nodes.push_back(std::make_unique<engine::GameObject>(nullptr, name));
  return std::make_shared<const engine::Template>("templates/test/" + name + ".json", std::move(nodes));
}

/// A fresh field battle world; FieldWorld below is the same as a test fixture.
class FieldRig {
 public:
  FieldRig() {
    engine::log::resetForTests();
    world.input().setScreenSize({1000.0f, 1000.0f});
    engine::GameObject& cam = world.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0.0f, 100.0f, 0.0f});
    cam.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    camera = &cam.addComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 50.0f;
    engine::GameObject& ground = world.createObject("Ground");
    ground.setTag("Battle ground");
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.addComponent<engine::BoxCollider>().size = {120.0f, 1.0f, 120.0f};
    ground.addComponent<engine::NavMeshSource>();
    auto& surface = ground.addComponent<engine::NavMeshSurface>();
    surface.cellSize = 0.5f;
    surface.cellHeight = 0.25f;
  }

  game::FieldBattleState& state() { return game::FieldBattleState::of(world); }

  game::Character& soldier(const SoldierSetup& setup, glm::vec3 position, const std::string& name = "Soldier",
                           const std::vector<const char*>& clipNames = {}) {
    engine::GameObject& object = world.createObject(name);
    object.transform().setPosition(position);
    auto make = [this](std::string n, engine::Transform* parent) -> engine::GameObject& {
      return world.createObject(std::move(n), parent);
    };
    return buildSoldier(object, setup, clipNames.empty() ? kClips : clipNames, make);
  }
  game::Character& knight(glm::vec3 position, SoldierSetup setup = {}) {
    setup.tag = "Knight";
    return soldier(setup, position, "Knight");
  }
  game::Character& enemy(glm::vec3 position, SoldierSetup setup = {}) {
    setup.tag = "Enemy";
    return soldier(setup, position, "Enemy");
  }
  game::Castle& castle(const std::string& tag, glm::vec3 position, float lives = 1000.0f, float size = 3.0f) {
    engine::GameObject& object = world.createObject(tag);
    object.setTag(tag);
    object.transform().setPosition(position);
    auto& c = object.addComponent<game::Castle>();
    c.lives = lives;
    c.size = size;
    return c;
  }

  /// Frames of 1/60 s; input fed between two calls is this frame's, and is cleared after it.
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      world.frame(kFrame);
      world.input().beginFrame(static_cast<float>(kFrame));
    }
  }
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

  /// Pixels of a ground point under the straight-down camera.
  glm::vec2 screenOf(glm::vec3 p) const {
    const glm::vec3 s = camera->worldToScreenPoint(p);
    return {s.x, s.y};
  }
  /// A press of the primary button at `pixel` in the next frame, released the frame after.
  void tap(glm::vec2 pixel) {
    world.input().mouseMove(pixel);
    world.input().mouseButton(0, true);
    frames();
    world.input().mouseButton(0, false);
    frames();
  }
  void rightClick(glm::vec2 pixel) {
    world.input().mouseMove(pixel);
    world.input().mouseButton(1, true);
    frames();
    world.input().mouseButton(1, false);
  }
  void pressKey(const char* key) {
    world.input().key(key, true);
    frames();
    world.input().key(key, false);
  }

  engine::World world;
  engine::Camera* camera = nullptr;
};

class FieldWorld : public ::testing::Test, public FieldRig {
 protected:
  void SetUp() override {}
};

}  // namespace field_test
