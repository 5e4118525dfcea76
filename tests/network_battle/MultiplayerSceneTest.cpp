// The "Multiplayer quick" scene (the demo's layout with weak castles) played by a host world and a client
// world over loopback: what each screen shows and what each button does, the touch strip, the settings
// menu during a match, and the field after the match has ended.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/ConnectionScreen.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Registration.h"
#include "game/field_battle/Castle.h"
#include "game/field_battle/FieldBattleState.h"
#include "game/network_battle/CharacterManagerMultiplayer.h"
#include "game/network_battle/CharacterMultiplayer.h"
#include "game/network_battle/GameManagerMultiplayer.h"
#include "game/network_battle/MobileMultiplayer.h"
#include "game/network_battle/NetworkBattleState.h"
#include "support/CommandRun.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::string pathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

struct SceneMatch {
  std::unique_ptr<engine::World> host = std::make_unique<engine::World>();
  std::unique_ptr<engine::World> client = std::make_unique<engine::World>();

  explicit SceneMatch(bool touch) {
    game::registerGameTypes();
    for (engine::World* w : {host.get(), client.get()}) {
      game::FieldBattleState::of(*w).touchLayout = touch ? 1 : 0;
      w->scenes().loadBuildList();
      w->scenes().loadNow("Multiplayer quick");
      manager(*w).networkPort = 0;
      manager(*w).serverBindAddress = "127.0.0.1";
    }
  }
  static engine::NetworkManager& manager(engine::World& w) { return *w.findObjectOfType<engine::NetworkManager>(); }
  static engine::NetworkSystem& net(engine::World& w) { return engine::NetworkSystem::of(w); }

  void frame() {
    host->frame(kFrame);
    client->frame(kFrame);
  }
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 900) {
    for (int i = 0; i < maxFrames && !done(); ++i) frame();
    return done();
  }
  bool hostAndJoin() {
    frame();
    if (!manager(*host).startHost()) return false;
    manager(*client).networkPort = net(*host).port();
    if (!manager(*client).startClient()) return false;
    return stepUntil([&] { return game::matchPlayerCount(*host) == 2 && game::matchPlayerCount(*client) == 2; }) &&
           stepUntil([&] { return host->time().timeScale() == 1.0f && client->time().timeScale() == 1.0f; });
  }
  static game::GameManagerMultiplayer* player(engine::World& w, bool local) {
    for (auto* g : w.findObjectsOfType<game::GameManagerMultiplayer>())
      if (g->isLocalPlayer() == local) return g;
    return nullptr;
  }
  static void press(engine::World& w, const char* name) {
    engine::GameObject* object = w.find(name);
    ASSERT_NE(object, nullptr) << name;
    auto* button = object->getComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << name;
    button->press();
  }
};

// Every button of the match's screens, the touch strip's included, is bound to something, on both programs
// and with either control style; the player objects are told apart by name, the local one keeping the name
// the touch strip looks for.
TEST(MultiplayerScene, EveryButtonLeadsSomewhereAndThePlayersAreToldApart) {
  for (bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "touch layout" : "mouse and keyboard");
    SceneMatch match(touch);
    ASSERT_TRUE(match.hostAndJoin());
    for (engine::World* w : {match.host.get(), match.client.get()}) {
      EXPECT_EQ(w->find("Mobile multiplayer") != nullptr, touch);
      int buttons = 0;
      for (engine::GameObject* object : w->objects()) {
        if (auto* b = object->getComponent<engine::Button>()) {
          ++buttons;
          EXPECT_TRUE(!b->onClick.persistentCalls.empty() || b->onClick.listenerCount() > 0)
              << pathOf(*object) << " does nothing";
        }
        if (auto* h = object->getComponent<engine::HoldButton>()) {
          EXPECT_TRUE(!h->onPress.persistentCalls.empty() && !h->onRelease.persistentCalls.empty())
              << pathOf(*object) << " does nothing";
        }
      }
      // Unit buttons, bomb, selection, settings (with its tabs, mute and close), back, and the strip's two.
      EXPECT_GE(buttons, touch ? 15 : 13);
    }
    EXPECT_EQ(SceneMatch::player(*match.host, true)->gameObject().name(), "GameManagerMultiplayer");
    EXPECT_EQ(SceneMatch::player(*match.host, false)->gameObject().name(), "Player 2 (opponent)");
    EXPECT_EQ(SceneMatch::player(*match.client, true)->gameObject().name(), "GameManagerMultiplayer");
    EXPECT_EQ(SceneMatch::player(*match.client, false)->gameObject().name(), "Player 1 (opponent)");
  }

  // The command line's choice reaches the scene.
  for (const char* choice : {"on", "off"}) {
    const auto run = test_support::runCommand(std::string(GARRISON_EXECUTABLE) +
                                              " --headless --scene \"Multiplayer quick\" --frames 5 --touch-layout " +
                                              choice + " --data-dir " + ::testing::TempDir() + "mp_touch_" + choice);
    EXPECT_NE(run.output.find(std::string("report: touchLayout=") + choice), std::string::npos) << run.output;
  }

  // "levelselect" (the connection screen's way out) takes the player back to the menus.
  engine::World lobby;
  lobby.scenes().loadBuildList();
  lobby.scenes().loadNow("levelselect");
  for (int i = 0; i < 60 && lobby.scenes().activeScene().name == "levelselect"; ++i) lobby.frame(kFrame);
  EXPECT_EQ(lobby.scenes().activeScene().name, "start");
}

// The settings menu opened during a match leaves the match running, and the touch strip's buttons step
// aside while it is open; the strip's arrows move the camera, its deploy switch reaches the local manager.
TEST(MultiplayerScene, SettingsNeverPauseTheMatchAndTheTouchStripWorks) {
  SceneMatch match(true);
  engine::World& w = *match.client;
  auto* strip = w.findObjectOfType<game::MobileMultiplayer>();
  ASSERT_NE(strip, nullptr);
  w.frame(kFrame);
  engine::GameObject* stripButtons = strip->buttons.get();
  ASSERT_NE(stripButtons, nullptr);
  // Alone in the match, nothing moves and the strip is hidden.
  ASSERT_TRUE(SceneMatch::manager(*match.host).startHost());
  strip->moveCameraButtonDown("right");
  for (int i = 0; i < 10; ++i) match.host->frame(kFrame);
  EXPECT_EQ(match.host->time().timeScale(), 0.0f);

  strip->moveCameraButtonUp("right");
  SceneMatch::manager(w).networkPort = SceneMatch::net(*match.host).port();
  ASSERT_TRUE(SceneMatch::manager(w).startClient());
  ASSERT_TRUE(match.stepUntil([&] { return game::matchPlayerCount(w) == 2 && w.time().timeScale() == 1.0f; }));
  match.frame();
  EXPECT_TRUE(stripButtons->activeSelf());

  engine::Camera* camera = engine::Camera::main(w);
  ASSERT_NE(camera, nullptr);
  const glm::vec3 before = camera->transform().position();
  const glm::vec3 right = camera->transform().right();
  strip->moveCameraButtonDown("right");
  for (int i = 0; i < 30; ++i) match.frame();
  strip->moveCameraButtonUp("right");
  EXPECT_GT(glm::dot(camera->transform().position() - before, right), 1.0f);

  SceneMatch::press(w, "Settings button");
  for (int i = 0; i < 5; ++i) match.frame();
  EXPECT_TRUE(w.find("Settings menu") != nullptr);
  EXPECT_EQ(w.time().timeScale(), 1.0f);
  EXPECT_FALSE(stripButtons->activeSelf());
  SceneMatch::press(w, "Close settings");
  match.frame();
  EXPECT_EQ(w.time().timeScale(), 1.0f);
  EXPECT_TRUE(stripButtons->activeSelf());

  // Deploy mode on, with selection mode on, turns selection mode off through the local player's manager.
  auto& state = game::NetworkBattleState::of(w);
  strip->toggleDeployMode();
  EXPECT_FALSE(state.deployMode);
  SceneMatch::player(w, true)->gameObject().getComponent<game::CharacterManagerMultiplayer>()->selectCharacters();
  ASSERT_TRUE(state.selectionMode);
  strip->toggleDeployMode();
  EXPECT_TRUE(state.deployMode);
  EXPECT_FALSE(state.selectionMode);
}

// Two kills close together give two notices, one under the other, each with its own text.
TEST(MultiplayerScene, KillNoticesStandOneUnderTheOther) {
  SceneMatch match(false);
  ASSERT_TRUE(match.hostAndJoin());
  auto* mine = SceneMatch::player(*match.client, true)->gameObject().getComponent<game::CharacterManagerMultiplayer>();
  mine->enemyKilled("Swordsman");
  mine->enemyKilled("Bowman");
  engine::GameObject* list = match.client->find("Kills list");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->transform().children().size(), 2u);
  auto notice = [&](std::size_t i) { return &list->transform().children()[i]->gameObject(); };
  EXPECT_EQ(notice(0)->getComponent<engine::Text>()->text, "ENEMY SWORDSMAN KILLED");
  EXPECT_EQ(notice(1)->getComponent<engine::Text>()->text, "ENEMY BOWMAN KILLED");
  const auto* a = notice(0)->getComponent<engine::RectTransform>();
  const auto* b = notice(1)->getComponent<engine::RectTransform>();
  EXPECT_LE(b->anchoredPosition.y, a->anchoredPosition.y - a->sizeDelta.y);
  EXPECT_EQ(b->anchoredPosition.x, a->anchoredPosition.x);
  // Once the first has gone, the second moves up to its place.
  const glm::vec2 top = a->anchoredPosition;
  match.client->destroy(*notice(0));
  match.frame();
  match.frame();
  ASSERT_EQ(list->transform().children().size(), 1u);
  EXPECT_EQ(notice(0)->getComponent<engine::RectTransform>()->anchoredPosition, top);
}

// Once the host has stopped at the end, both screens still show the field behind the result, with nobody
// counted as present; the result panel's button then starts the scene afresh, on either program.
TEST(MultiplayerScene, TheFinishedMatchStaysOnTheScreenUntilBack) {
  SceneMatch match(false);
  ASSERT_TRUE(match.hostAndJoin());
  auto* hostMgr = SceneMatch::player(*match.host, true)->gameObject().getComponent<game::CharacterManagerMultiplayer>();
  hostMgr->gold = 100.0f;
  hostMgr->tapAt(glm::vec3(-12.0f, 0.0f, 3.0f), true, false);
  ASSERT_TRUE(match.stepUntil([&] { return match.client->findObjectsOfType<game::CharacterMultiplayer>().size() == 1; }));
  // The host's soldier wears red underfoot on both screens.
  for (engine::World* w : {match.host.get(), match.client.get()}) {
    auto* soldier = w->findObjectOfType<game::CharacterMultiplayer>();
    ASSERT_NE(soldier->sideMark.get(), nullptr);
    const engine::Material* drawn = soldier->sideMark->getComponent<engine::Renderer>()->drawnMaterial();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->color().r, 1.0f);
    EXPECT_EQ(drawn->color().b, 0.0f);
  }
  for (engine::GameObject* c : match.host->findGameObjectsWithTag("Player 2 castle"))
    c->getComponent<game::Castle>()->lives = 0.0f;
  ASSERT_TRUE(match.stepUntil([&] { return !SceneMatch::net(*match.host).active() && !SceneMatch::net(*match.client).active(); }));
  match.frame();

  for (engine::World* w : {match.host.get(), match.client.get()}) {
    EXPECT_TRUE(game::NetworkBattleState::of(*w).battleEnded);
    EXPECT_EQ(game::matchPlayerCount(*w), 0u);
    EXPECT_EQ(w->findObjectsOfType<game::GameManagerMultiplayer>().size(), 2u);
    EXPECT_EQ(w->findObjectsOfType<game::CharacterMultiplayer>().size(), 1u);
    engine::Camera* camera = engine::Camera::main(*w);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(&camera->transform().root(), &SceneMatch::player(*w, true)->transform());
    EXPECT_EQ(w->time().timeScale(), 0.0f);
  }
  EXPECT_EQ(game::NetworkBattleState::of(*match.host).result, "胜利");
  EXPECT_EQ(game::NetworkBattleState::of(*match.client).result, "失败");

  for (engine::World* w : {match.client.get(), match.host.get()}) {
    SceneMatch::press(*w, "Back");
    w->frame(kFrame);
    w->frame(kFrame);
    EXPECT_TRUE(w->findObjectsOfType<game::GameManagerMultiplayer>().empty());
    EXPECT_TRUE(w->findObjectsOfType<game::CharacterMultiplayer>().empty());
    ASSERT_NE(w->findObjectOfType<engine::ConnectionScreen>(), nullptr);
    EXPECT_TRUE(w->findObjectOfType<engine::ConnectionScreen>()->showGUI);
    EXPECT_EQ(w->scenes().activeScene().name, "Multiplayer quick");
  }
}

// A new role clears what the last match left on the field.
TEST(MultiplayerScene, ANewMatchStartsWithoutTheLastOnesObjects) {
  SceneMatch match(false);
  ASSERT_TRUE(match.hostAndJoin());
  SceneMatch::net(*match.host).stop();
  ASSERT_TRUE(match.stepUntil([&] { return !SceneMatch::net(*match.client).active(); }));
  EXPECT_EQ(match.host->findObjectsOfType<game::GameManagerMultiplayer>().size(), 2u);
  ASSERT_TRUE(SceneMatch::manager(*match.host).startHost());
  match.host->frame(kFrame);
  EXPECT_EQ(match.host->findObjectsOfType<game::GameManagerMultiplayer>().size(), 1u);
  EXPECT_EQ(game::matchPlayerCount(*match.host), 1u);
}

}  // namespace
