// Per-world state: two worlds in one process, as a host and a client would run side by side, each with its
// own match status, selection, menus and publisher singletons; and a world's state kept across its scene loads.
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/campaign/battlefield/baseManager.h"
#include "game/campaign/battlefield/gameManager.h"
#include "game/campaign/battlefield/globalTouchManager.h"
#include "game/campaign/results/winPlane.h"
#include "game/menus/MenusState.h"
#include "game/publisher/AdEmpty.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void play(engine::World& world, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) world.frame(kFrame);
}

void loadLevel(engine::World& world, const std::string& level) {
  world.scenes().loadBuildList();
  world.scenes().loadNow(level);
}

TEST(WorldStateTest, TwoWorldsPlayingTheSameLevelShareNoClassState) {
  engine::World host;
  engine::World client;
  loadLevel(host, "level01One");
  loadLevel(client, "level01One");

  // The host's player takes every base at once; the client's level plays on untouched.
  for (engine::GameObject* object : host.findGameObjectsWithTag("Base"))
    game::baseManager::of(object)->baseAlliance = game::baseManager::baseSide::captured;
  game::MenusState::of(host).shownCampaign = 2;
  play(host, 1.5);
  play(client, 1.5);

  const game::CampaignState& hostStatus = game::CampaignState::of(host);
  const game::CampaignState& clientStatus = game::CampaignState::of(client);
  EXPECT_TRUE(hostStatus.GameIsFinished);
  EXPECT_EQ(hostStatus.winOrLose, "WIN");
  EXPECT_TRUE(game::ResultBoardState::of(host).isActiveToSlideIn);
  EXPECT_FALSE(clientStatus.GameIsFinished);
  EXPECT_EQ(clientStatus.winOrLose, "LOSE");
  EXPECT_FALSE(game::ResultBoardState::of(client).isActiveToSlideIn);
  EXPECT_FALSE(clientStatus.totalEnemyBase.empty());
  EXPECT_EQ(game::MenusState::of(client).shownCampaign, 1);

  // Each touch manager's lists hold its own world's bases only.
  for (const auto& base : game::TouchState::of(host).baseObjects)
    EXPECT_EQ(&base->getComponent<game::baseManager>()->world(), &host);
  for (const auto& base : game::TouchState::of(client).baseObjects)
    EXPECT_EQ(&base->getComponent<game::baseManager>()->world(), &client);
  EXPECT_EQ(game::TouchState::of(host).baseObjects.size(), game::TouchState::of(client).baseObjects.size());
}

TEST(WorldStateTest, EachWorldKeepsItsOwnPersistentBridge) {
  engine::World host;
  engine::World client;
  auto bridgeIn = [](engine::World& world) -> game::AdEmpty& {
    auto templ = world.assets().load<engine::Template>("templates/publisher/ad_bridge.json");
    return *world.instantiate(*templ).getComponent<game::AdEmpty>();
  };
  game::AdEmpty& first = bridgeIn(host);
  game::AdEmpty& second = bridgeIn(client);
  play(host, 0.1);
  play(client, 0.1);
  // The client's bridge is the first of its world, not a duplicate of the host's.
  EXPECT_EQ(game::AdEmptyState::of(host).Instance.get(), &first);
  EXPECT_EQ(game::AdEmptyState::of(client).Instance.get(), &second);

  // A later copy in the same world still gives way to the live one.
  bridgeIn(client);
  play(client, 0.1);
  EXPECT_EQ(game::AdEmptyState::of(client).Instance.get(), &second);
  EXPECT_EQ(client.findObjectsOfType<game::AdEmpty>().size(), 1u);
}

TEST(WorldStateTest, StateIsMadeOnFirstUseAndOutlivesSceneLoads) {
  engine::World world;
  game::MenusState& menus = game::MenusState::of(world);
  EXPECT_EQ(menus.shownCampaign, 1);
  menus.shownCampaign = 2;
  loadLevel(world, "level01One");
  loadLevel(world, "level02One");
  EXPECT_EQ(&game::MenusState::of(world), &menus);
  EXPECT_EQ(game::MenusState::of(world).shownCampaign, 2);
}

}  // namespace
