// The "Multiplayer quick" scene on a host world and a client world over loopback: the client drops out
// without a word and comes back into the same scene, whose interface it finds as a player who joined
// once: one set of unit buttons, each button hooked once, the castles on their sides.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkSystem.h"
#include "engine/ui/Button.h"
#include "game/Registration.h"
#include "game/network_battle/CharacterManagerMultiplayer.h"
#include "game/network_battle/GameManagerMultiplayer.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Dereferences the search result directly, so the scene with the manager must be loaded first.
engine::NetworkManager& manager(engine::World& w) { return *w.findObjectOfType<engine::NetworkManager>(); }
engine::NetworkSystem& net(engine::World& w) { return engine::NetworkSystem::of(w); }

// A missing object or button gives 0, the same as a button with nothing hooked to it.
std::size_t listeners(engine::World& w, const char* name) {
  engine::GameObject* object = w.find(name);
  auto* button = object ? object->getComponent<engine::Button>() : nullptr;
  return button ? button->onClick.listenerCount() : 0;
}

TEST(RejoinScene, TheComebackFindsTheInterfaceAsAFirstJoinLeavesIt) {
  game::registerGameTypes();
  auto host = std::make_unique<engine::World>(), client = std::make_unique<engine::World>();
  for (engine::World* w : {host.get(), client.get()}) {
    w->scenes().loadBuildList();
    w->scenes().loadNow("Multiplayer quick");
    // Port 0 leaves the choice of a free port to the system; the client is given the real one
    // after the host has started.
    manager(*w).networkPort = 0;
    manager(*w).serverBindAddress = "127.0.0.1";
  }
  net(*host).settings().peerTimeoutMinimum = 500;
  net(*host).settings().peerTimeoutMaximum = 1000;
  auto frame = [&] {
    host->frame(kFrame);
    client->frame(kFrame);
  };
  // Gives up after 1200 frames, which is 20 seconds of game time at 60 frames a second.
  auto stepUntil = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 1200 && !done(); ++i) frame();
    return done();
  };
  frame();
  ASSERT_TRUE(manager(*host).startHost());
  manager(*client).networkPort = net(*host).port();
  ASSERT_TRUE(manager(*client).startClient());
  ASSERT_TRUE(stepUntil([&] { return game::matchPlayerCount(*host) == 2 && game::matchPlayerCount(*client) == 2; }));
  frame();
  // This pointer is used again after the comeback, so the test relies on the client keeping its
  // scene objects through the drop.
  engine::GameObject* unitButtons = client->find("Character buttons");
  ASSERT_NE(unitButtons, nullptr);
  const std::size_t buttons = unitButtons->transform().children().size();
  const std::size_t bombHooks = listeners(*client, "Bomb button");
  const std::size_t selectHooks = listeners(*client, "Character selection button");
  ASSERT_GT(buttons, 0u);

  net(*client).dropConnectionSilently();
  // Only the host is stepped, so the client cannot start its comeback before the loss is noticed.
  // The sleep matters because the peer timeout runs on real time: 3000 rounds of at least 1 ms
  // outlast the 1000 ms maximum set above.
  for (int i = 0; i < 3000 && net(*host).awayCount() == 0; ++i) {
    host->frame(kFrame);
    usleep(1000);
  }
  ASSERT_EQ(net(*host).awayCount(), 1);
  ASSERT_TRUE(stepUntil([&] { return net(*client).connected() && game::matchPlayerCount(*host) == 2; }));
  frame();
  frame();

  // A higher count here or in the two checks below would mean the comeback built the buttons or
  // hooked their listeners a second time.
  EXPECT_EQ(unitButtons->transform().children().size(), buttons);
  EXPECT_EQ(listeners(*client, "Bomb button"), bombHooks);
  EXPECT_EQ(listeners(*client, "Character selection button"), selectHooks);
  for (const char* side : {"Player 1 castle", "Player 2 castle"})
    EXPECT_EQ(client->findGameObjectsWithTag(side).size(), host->findGameObjectsWithTag(side).size()) << side;
  // The bomb button reaches the manager that is there now.
  game::CharacterManagerMultiplayer* mine = nullptr;
  // The client holds a manager for each player, and only the local one should answer its button.
  for (auto* m : client->findObjectsOfType<game::CharacterManagerMultiplayer>())
    if (m->isLocalPlayer()) mine = m;
  ASSERT_NE(mine, nullptr);
  client->find("Bomb button")->getComponent<engine::Button>()->onClick.invoke();
  EXPECT_TRUE(mine->isPlacingBomb);
  // The host stops game time while a player is away, so a scale of 1 on both sides shows that the
  // match has resumed.
  EXPECT_EQ(client->time().timeScale(), 1.0f);
  EXPECT_EQ(host->time().timeScale(), 1.0f);
}

}  // namespace
