// The field battle's layout as shipped: the castles' sites and the scattered trees and boulders cut the
// navigation mesh, yet soldiers of both sides still reach every castle; the camera frames the field
// above the unit buttons on any screen shape; the buttons stay clear of each other and of the minimap's
// corner box. And a castle's look following its life down to its ruins.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/field_battle/Castle.h"
#include "game/field_battle/CastleLooks.h"
#include "game/field_battle/CharacterManager.h"
#include "game/field_battle/Manager.h"

namespace {

constexpr double kStep = 1.0 / 30.0;

struct Field {
  engine::World world;
  explicit Field(glm::vec2 screen = {1280.0f, 720.0f}) {
    world.input().setScreenSize(screen);
    world.prefs().setString("VexCurrentLevel", "1");
    world.prefs().setString("VexUnlockedLevel", "1");
    world.scenes().loadBuildList();
    world.scenes().loadNow("GameScene");
  }
  void frame(double dt = kStep) {
    world.input().beginFrame(static_cast<float>(dt));
    world.frame(dt);
  }
  std::vector<engine::GameObject*> tagged(const char* tag) { return world.findGameObjectsWithTag(tag); }
};

TEST(FieldLayout, ObstaclesCutTheMeshButEveryCastleStaysWithinReach) {
  Field f;
  engine::NavCrowd& crowd = engine::NavCrowd::of(f.world);
  ASSERT_TRUE(crowd.meshInfo().problem.empty()) << crowd.meshInfo().problem;
  glm::vec3 on;
  // The nearest ground to a castle's centre is beyond its walls (a site 8 by 6), to a boulder's beyond
  // the stone; the open ground between the castles is walkable.
  auto nearestGround = [&](glm::vec3 p) {
    return crowd.samplePosition(p, 6.0f, on) ? glm::distance(glm::vec2(on.x, on.z), glm::vec2(p.x, p.z)) : -1.0f;
  };
  for (const char* tag : {"Player Castle", "Enemy Castle"})
    for (engine::GameObject* castle : f.tagged(tag)) EXPECT_GT(nearestGround(castle->transform().position()), 3.0f) << castle->name();
  engine::GameObject* boulder = f.world.find("Boulder 1");
  ASSERT_NE(boulder, nullptr);
  EXPECT_GT(nearestGround(boulder->transform().position()), 1.0f);
  EXPECT_LT(nearestGround({0, 0, -14}), 0.01f);

  // Without the battle's rules: walkers from the enemy's spawn points to each player castle and from the
  // player's deploying ground to each enemy castle all come within a soldier's attack distance of it.
  f.world.destroy(*f.world.find("Manager"));
  f.frame();
  struct Walk {
    engine::Handle<engine::NavMeshAgent> agent;
    glm::vec3 castle;
  };
  std::vector<Walk> walks;
  auto walk = [&](glm::vec3 from, engine::GameObject* castle) {
    engine::GameObject& o = f.world.createObject("Walker");
    o.transform().setPosition(from);
    auto& agent = o.addComponent<engine::NavMeshAgent>();
    agent.speed = 6.0f;
    agent.radius = 0.5f;
    agent.stoppingDistance = 1.0f;
    walks.push_back({engine::Handle<engine::NavMeshAgent>(&agent), castle->transform().position()});
  };
  for (engine::GameObject* spawn : f.tagged("Enemy spawn position"))
    for (engine::GameObject* castle : f.tagged("Player Castle")) walk(spawn->transform().position(), castle);
  for (float x : {-24.0f, 0.0f, 24.0f})
    for (engine::GameObject* castle : f.tagged("Enemy Castle")) walk({x, 0.0f, -14.0f}, castle);
  ASSERT_EQ(walks.size(), 12u);
  f.frame();
  for (Walk& w : walks) w.agent->setDestination(w.castle);
  for (int i = 0; i < 900; ++i) {
    for (Walk& w : walks) w.agent->setDestination(w.castle);
    f.frame(0.05);
  }
  // The shipped soldiers attack a castle from its size plus their castle stopping distance (1.5).
  const float reach = f.tagged("Player Castle").front()->getComponent<game::Castle>()->size + 1.5f;
  for (const Walk& w : walks) {
    const glm::vec3 p = w.agent->transform().position();
    EXPECT_LE(glm::distance(glm::vec2(p.x, p.z), glm::vec2(w.castle.x, w.castle.z)), reach)
        << "a walker for the castle at x " << w.castle.x << ", z " << w.castle.z << " stopped at x " << p.x << ", z " << p.z;
  }
}

struct ScreenCase {
  float width, height;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class FieldOnScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(FieldOnScreen, CastlesShowAboveTheButtonsAndNothingOverlaps) {
  const glm::vec2 screen(GetParam().width, GetParam().height);
  Field f(screen);
  f.frame();
  auto rectOf = [&](const std::string& name) {
    engine::GameObject* o = f.world.find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->getComponent<engine::RectTransform>()->screenRect() : engine::Rect();
  };
  // The unit buttons are named by their index once the battle has started.
  std::vector<std::string> controls = {"Character selection button", "Bomb button", "Gold video button", "Gold",
                                       "Castles", "Pause", "Surrender", "Settings button", "Show/hide units",
                                       "Show/hide minimap"};
  std::vector<engine::Rect> rects;
  for (const std::string& name : controls) rects.push_back(rectOf(name));
  auto* deployment = f.world.findObjectOfType<game::CharacterManager>();
  ASSERT_NE(deployment, nullptr);
  ASSERT_EQ(deployment->troopButtons.size(), 4u);
  for (const auto& b : deployment->troopButtons) {
    ASSERT_TRUE(b);
    controls.push_back("unit button " + b->gameObject().name());
    rects.push_back(b->gameObject().getComponent<engine::RectTransform>()->screenRect());
  }
  const engine::Rect whole(0, 0, screen.x, screen.y);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    EXPECT_EQ(whole.intersect(rects[i]), rects[i]) << controls[i] << " is cut off";
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      const engine::Rect o = rects[i].intersect(rects[j]);
      EXPECT_TRUE(o.width <= 0.5f || o.height <= 0.5f) << controls[i] << " overlaps " << controls[j];
    }
  }
  // The minimap's box (drawn from the top left) in screen space, from the bottom left.
  const engine::Rect gui = f.world.findObjectOfType<game::Manager>()->minimapRect();
  const engine::Rect minimap(gui.x, screen.y - gui.y - gui.height, gui.width, gui.height);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const engine::Rect o = rects[i].intersect(minimap);
    EXPECT_TRUE(o.width <= 0.5f || o.height <= 0.5f) << controls[i] << " lies under the minimap";
  }

  // Every castle's footprint, walls up to their towers, shows between the unit buttons and the castle bars.
  const float buttonsTop = rects.back().max().y;
  const float barsBottom = rectOf("Castles").min().y;
  engine::Camera* camera = engine::Camera::main(f.world);
  ASSERT_NE(camera, nullptr);
  for (const char* tag : {"Player Castle", "Enemy Castle"})
    for (engine::GameObject* castle : f.tagged(tag))
      for (float dx : {-4.0f, 4.0f})
        for (float dz : {-3.0f, 3.0f})
          for (float y : {0.0f, 4.4f}) {
            const glm::vec3 s = camera->worldToScreenPoint(castle->transform().position() + glm::vec3(dx, y, dz));
            EXPECT_GT(s.z, 0.0f);
            EXPECT_TRUE(s.x >= 0.0f && s.x <= screen.x && s.y >= buttonsTop && s.y <= barsBottom)
                << castle->name() << " corner at " << s.x << ", " << s.y << " (buttons end at " << buttonsTop
                << ", bars begin at " << barsBottom << ")";
          }
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, FieldOnScreen,
                         ::testing::Values(ScreenCase{1280, 720}, ScreenCase{720, 1280}, ScreenCase{2560, 1080},
                                           ScreenCase{1024, 768}),
                         [](const auto& info) {
                           return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                  std::to_string(static_cast<int>(info.param.height));
                         });

TEST(CastleLooks, StagesFollowTheShareOfLifeLeftAndTheRuinsStayAfterTheFall) {
  engine::World world;
  engine::GameObject& site = world.createObject("Site");
  engine::GameObject& castleObject = world.createObject("Castle", &site.transform());
  auto& castle = castleObject.addComponent<game::Castle>();
  castle.lives = 300.0f;
  auto& looks = site.addComponent<game::CastleLooks>();
  looks.castle = engine::Handle<engine::GameObject>(&castleObject);
  std::vector<engine::GameObject*> stages;
  for (const char* name : {"Intact", "Battered", "Burning"}) {
    stages.push_back(&world.createObject(name, &site.transform()));
    looks.stages.emplace_back(stages.back());
  }
  looks.thresholds = {0.66f, 0.33f};
  engine::GameObject& ruins = world.createObject("Ruins", &site.transform());
  looks.ruins = engine::Handle<engine::GameObject>(&ruins);
  auto shown = [&] {
    std::string s;
    for (engine::GameObject* stage : stages)
      if (stage->activeSelf()) s += stage->name();
    if (ruins.activeSelf()) s += "Ruins";
    return s;
  };
  struct Case {
    float lives;
    const char* look;
  };
  // Shares of the 300 the castle started with; a castle mended back above a threshold looks better again.
  for (const Case& c : {Case{300, "Intact"}, Case{200, "Intact"}, Case{196, "Battered"}, Case{100, "Battered"},
                        Case{98, "Burning"}, Case{1, "Burning"}, Case{250, "Intact"}}) {
    castle.lives = c.lives;
    world.frame(kStep);
    EXPECT_EQ(shown(), c.look) << "at " << c.lives;
  }
  castle.lives = 0.0f;
  world.frame(kStep);
  world.frame(kStep);
  EXPECT_FALSE(world.find("Castle")) << "a castle with no life left falls";
  EXPECT_EQ(shown(), "Ruins");
}

}  // namespace
