// The two-player battle in one process: a host world and a client world over loopback ENet, playing
// deployment, kills, the soldiers' server decisions and the end of the match.
#include <gtest/gtest.h>

#include "BattleWorlds.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field_battle/Castle.h"
#include "game/network_battle/NetworkBattleState.h"
#include "game/network_battle/NetworkMessages.h"

namespace {

using battle_test::BattleWorlds;
using game::CharacterMultiplayer;

// Plays scenes of the battle in a host world and a client world, and checks that both come to the
// same picture. Each scene starts from fresh BattleWorlds, brought up by hostAndJoin or by
// startHost and a later join, and then acts on a manager, a match object or a soldier of one
// world. What happens in one world reaches the other only while frames are stepped, so checks on
// the far side come after stepFrames or stepUntil. Objects are never shared between the worlds: a
// soldier is matched across them by its network id, and this count by tag tells what a world
// holds.
std::size_t tagged(engine::World& w, const char* tag) { return w.findGameObjectsWithTag(tag).size(); }

TEST(TwoPlayerBattle, SidesCastlesAndTheHostAreSetOnBothPrograms) {
  BattleWorlds b;
  ASSERT_TRUE(b.hostAndJoin());
  b.stepFrames(2);
  // The flag chooses between the world's own player (true) and its copy of the other player
  // (false). Of the four managers only the host's own one may have host set.
  EXPECT_TRUE(b.manager(b.host, true)->host);
  EXPECT_FALSE(b.manager(b.host, false)->host);
  EXPECT_FALSE(b.manager(b.client, true)->host);
  EXPECT_FALSE(b.manager(b.client, false)->host);
  for (engine::World* w : {&b.host, &b.client}) {
    EXPECT_EQ(tagged(*w, "Player 1 castle"), 1u);
    EXPECT_EQ(tagged(*w, "Player 2 castle"), 1u);
  }
  // Player 1's castle is the one on the host's player object, on both programs.
  EXPECT_TRUE(b.match(b.host, true)->transform().find("0")->gameObject().compareTag("Player 1 castle"));
  EXPECT_TRUE(b.match(b.client, false)->transform().find("0")->gameObject().compareTag("Player 1 castle"));
  EXPECT_TRUE(b.match(b.client, true)->transform().find("0")->gameObject().compareTag("Player 2 castle"));
  // The left player faces the other way.
  EXPECT_NEAR(b.match(b.host, true)->transform().localEulerAngles().y, 180.0f, 0.01f);
}

TEST(TwoPlayerBattle, NothingRunsBeforeTheSecondPlayer) {
  BattleWorlds b;
  ASSERT_TRUE(b.startHost());
  auto* m = b.manager(b.host, true);
  auto* early = b.spawnSoldier(1, {-5, 0, 0});
  ASSERT_TRUE(early);
  // The soldier is given a destination and a castle position to its right, so it has somewhere to
  // go. If it still stands at -5 afterwards, that is the waiting match holding it and not a lack
  // of orders.
  early->destination = 2;
  early->castleAttackPosition = {5, 0, 0};
  // Three seconds of frames, stepped on the host alone as there is no client yet.
  for (int i = 0; i < 180; ++i) b.host.frame(1.0 / 60.0);
  EXPECT_EQ(b.host.time().timeScale(), 0.0f);
  EXPECT_EQ(m->gold, 0.0f) << "no income";
  EXPECT_EQ(m->bombProgress, 0.0f) << "no bomb charge";
  EXPECT_EQ(early->transform().position(), glm::vec3(-5, 0, 0));
  EXPECT_EQ(b.match(b.host, true)->battleDuration, 0.0f);

  // The same manager is watched across the join, which shows that the second player's arrival sets
  // the clock and the bomb charge going.
  ASSERT_TRUE(b.join());
  b.stepFrames(30);
  EXPECT_EQ(b.host.time().timeScale(), 1.0f);
  EXPECT_GT(m->bombProgress, 0.0f);
}

TEST(TwoPlayerBattle, GoldRisesByTheIncomeUpToItsCap) {
  BattleWorlds b;
  ASSERT_TRUE(b.hostAndJoin());
  auto* m = b.manager(b.host, true);
  std::vector<float> seen{m->gold};
  for (int tick = 0; tick < 5; ++tick) {
    // Income is added by direct calls with no frames between, so the steps are exact: 30, 60, 90,
    // then 120 cut to 100, and a fifth call that changes nothing.
    m->AddGold();
    seen.push_back(m->gold);
  }
  EXPECT_EQ(seen, (std::vector<float>{0, 30, 60, 90, 100, 100}));
  // The other player's copy of a manager never earns.
  auto* other = b.manager(b.host, false);
  other->AddGold();
  EXPECT_EQ(other->gold, 0.0f);
}

TEST(TwoPlayerBattle, TheSideRuleDecidesDeployAndWarning) {
  struct Case {
    float x;
    bool deploys;
    bool warns;
  };
  // The host's border lies at x = -2 and both comparisons are strict: -2.01 deploys, -1.99 warns,
  // and exactly -2 does neither. Each case gets new worlds, so no unit or warning carries over.
  for (const Case c : {Case{-2.01f, true, false}, Case{-1.99f, false, true}, Case{-2.0f, false, false}}) {
    SCOPED_TRACE(c.x);
    BattleWorlds b;
    ASSERT_TRUE(b.hostAndJoin());
    auto* m = b.manager(b.host, true);
    m->gold = 50.0f;
    m->tapAt({c.x, 0, 3}, true, false);
    EXPECT_EQ(tagged(b.host, "Player 1 unit"), c.deploys ? 1u : 0u);
    // A deployed unit costs 20, so 50 becomes 30. A refused tap must leave the gold alone.
    EXPECT_EQ(m->gold, c.deploys ? 30.0f : 50.0f);
    ASSERT_TRUE(m->deployWarning1 && m->deployWarning2);
    // Each side has its own warning object: the second belongs to the host's player and the first
    // to the client's, as the next test shows from the other side.
    EXPECT_EQ(m->deployWarning2->activeSelf(), c.warns);
    EXPECT_FALSE(m->deployWarning1->activeSelf());
    if (c.deploys) {
      ASSERT_TRUE(b.stepUntil([&] { return tagged(b.client, "Player 1 unit") == 1; }));
    }
  }
}

TEST(TwoPlayerBattle, PlayerTwoDeploysThroughTheServer) {
  BattleWorlds b;
  ASSERT_TRUE(b.hostAndJoin());
  auto* mine = b.manager(b.client, true);
  mine->gold = 50.0f;
  mine->tapAt({1.5f, 0, 0}, true, false);  // the client stands right of the centre: its wrong half
  EXPECT_TRUE(mine->deployWarning1->activeSelf());
  EXPECT_FALSE(mine->deployWarning2->activeSelf());
  // Enough frames to outlast the second for which the warning is shown.
  b.stepFrames(70);
  EXPECT_FALSE(mine->deployWarning1->activeSelf()) << "shown for a second";
  // Gold is set again because income may have come in during those frames.
  mine->gold = 50.0f;
  mine->tapAt({6, 0, 2}, true, false);
  // Read before another frame is stepped, so the price was taken by the client itself without
  // waiting for the server's answer.
  EXPECT_EQ(mine->gold, 30.0f) << "charged at once";
  ASSERT_TRUE(b.stepUntil([&] { return tagged(b.client, "Player 2 unit") == 1; }));
  EXPECT_EQ(tagged(b.host, "Player 2 unit"), 1u);
  // The host's copy is examined for its tags, since the server made the soldier. They must name
  // player 1's units and castle as its targets.
  auto* made = b.host.findGameObjectsWithTag("Player 2 unit").front()->getComponent<CharacterMultiplayer>();
  EXPECT_EQ(made->attackTag, "Player 1 unit");
  EXPECT_EQ(made->attackCastleTag, "Player 1 castle");
  // Though the server made the soldier, the client's copy must hold authority over it.
  EXPECT_TRUE(b.soldierIn(b.client, made->netId())->hasAuthority());
}

TEST(TwoPlayerBattle, ASpawnCommandOutsideTheUnitListMakesNothing) {
  engine::log::Capture log;
  BattleWorlds b;
  ASSERT_TRUE(b.hostAndJoin());
  auto* mine = b.manager(b.client, true);
  // The list holds one unit, so 0 is the only valid index. The bad ones are the first past the
  // end, a negative one and one far outside.
  for (int bad : {1, -1, 1000}) mine->CallCmdSpawnUnit({6, 0, 0}, bad);
  mine->CallCmdSpawnUnit({6, 0, 1}, 0);  // a good one after them shows they all arrived
  ASSERT_TRUE(b.stepUntil([&] { return tagged(b.host, "Player 2 unit") == 1; }));
  // A few more frames give a wrongly made unit time to appear before the count is taken again.
  b.stepFrames(5);
  EXPECT_EQ(tagged(b.host, "Player 2 unit"), 1u);
  EXPECT_TRUE(log.contains("CmdSpawnUnit: no unit 1000 in a list of 1"));
  // A bad index costs the client its unit but not its connection.
  EXPECT_TRUE(engine::NetworkSystem::of(b.client).connected());
}

TEST(TwoPlayerBattle, AKillOfPlayerOnesSoldierIsShownOnlyToPlayerTwo) {
  BattleWorlds b;
  ASSERT_TRUE(b.hostAndJoin());
  auto* victim = b.spawnSoldier(1, {-6, 0, 0});
  // The id is copied now because the soldier is removed once it dies, and the pointer must not be
  // used after that.
  const std::uint32_t id = victim->netId();
  ASSERT_TRUE(b.stepUntil([&] { return b.soldierIn(b.client, id) != nullptr; }));
  // Only the life is set here. The host's own frames have to notice the death, count it and tell
  // the client.
  victim->lives = 0.0f;
  // The count is kept on the manager of the player who lost the soldier, so the client looks at
  // its copy of player 1's manager.
  ASSERT_TRUE(b.stepUntil([&] { return b.manager(b.client, false)->player2kills == 1; }));
  EXPECT_EQ(b.soldierIn(b.client, id), nullptr);
  EXPECT_EQ(b.manager(b.host, true)->player2kills, 1) << "every copy of player 1's manager counts it";
  EXPECT_EQ(b.manager(b.host, true)->player1kills, 0);
  auto notices = [](engine::World& w) { return w.find("Kills list")->transform().childCount(); };
  // The host lost the soldier and gets no notice; only the opponent's list grows.
  EXPECT_EQ(notices(b.host), 0);
  ASSERT_EQ(notices(b.client), 1);
  EXPECT_EQ(b.client.find("Kills list")->transform().getChild(0)->gameObject().getComponent<engine::Text>()->text,
            "ENEMY KNIGHT KILLED");
}

TEST(TwoPlayerBattle, TheTargetSearchAnnouncesEachCloserOpponentInOneFrame) {
  struct Case {
    std::vector<float> distances;  // in the order of the tag search
    // One message for each opponent nearer than all those before it in the search, not one for the
    // final choice.
    int announcements;
    int nearest;
  };
  // With 5, 4, 3 each opponent beats the last: three messages, and index 2 wins. With 3, 3 a tie
  // does not replace the first, and with 3, 4, 5 nothing beats it, so both give one message and
  // index 0.
  for (const Case& c : {Case{{5, 4, 3}, 3, 2}, Case{{3, 3}, 1, 0}, Case{{3, 4, 5}, 1, 0}}) {
    BattleWorlds b;
    ASSERT_TRUE(b.hostAndJoin());
    std::vector<CharacterMultiplayer*> opponents;
    // The hunter stands at x = -20, so adding d puts each opponent exactly d away from it.
    for (float d : c.distances) opponents.push_back(b.spawnSoldier(2, {-20 + d, 0, 0}));
    auto* hunter = b.spawnSoldier(1, {-20, 0, 0});
    // Only the hunter searches, and nobody has a castle to walk to: its frame sends nothing else.
    for (auto* o : opponents) o->attackTag = o->attackCastleTag = "none";
    hunter->attackCastleTag = "none";
    hunter->destination = 2;
    // The nearest opponent is 3 away, so at a distance of zero none is close enough to fight and
    // the frame is left to the search.
    hunter->minAttackDistance = 0.0f;
    for (auto* o : opponents) o->destination = 2;
    // The counter also holds the calls sent while spawning, so only its growth over this one host
    // frame is compared.
    const auto before = engine::NetworkSystem::of(b.host).messagesSent(game::kRemoteCallMessageType);
    b.host.frame(1.0 / 60.0);
    const auto sent = engine::NetworkSystem::of(b.host).messagesSent(game::kRemoteCallMessageType) - before;
    EXPECT_EQ(sent, static_cast<std::uint64_t>(c.announcements));
    EXPECT_EQ(hunter->currentTarget.get(), &opponents[static_cast<std::size_t>(c.nearest)]->gameObject());
    // The client must end on the last announced target. Its objects are its own, so the ids are
    // compared and not the pointers, and only once both the copy and its target exist.
    ASSERT_TRUE(b.stepUntil([&] {
      auto* copy = b.soldierIn(b.client, hunter->netId());
      return copy && copy->currentTarget.get() &&
             copy->currentTarget->getComponent<CharacterMultiplayer>()->netId() ==
                 opponents[static_cast<std::size_t>(c.nearest)]->netId();
    }));
  }
}

TEST(TwoPlayerBattle, ACastleAttackerIsNotDrawnAway) {
  BattleWorlds b;
  ASSERT_TRUE(b.hostAndJoin());
  game::Castle* castle = b.match(b.host, false)->transform().find("0")->gameObject().getComponent<game::Castle>();
  const glm::vec3 at = castle->transform().position() + glm::vec3(-2.5f, 0, 0);
  auto* attacker = b.spawnSoldier(1, at);
  // The soldier starts 2.5 from the castle. Once its destination reads 4 it is attacking, and the
  // new opponent must not change that value.
  ASSERT_TRUE(b.stepUntil([&] { return attacker->destination == 4; }));
  const float lives = castle->lives;
  b.spawnSoldier(2, at + glm::vec3(0, 0, 3));  // inside minAttackDistance
  b.stepFrames(20);
  EXPECT_EQ(attacker->destination, 4);
  EXPECT_LT(castle->lives, lives);
  // And the castle loses life even after the soldier is pushed out of range.
  attacker->transform().setPosition(at + glm::vec3(-5, 0, 0));
  // Life is read again after the push, so the drop has to happen in the one frame that follows.
  const float pushed = castle->lives;
  b.host.frame(1.0 / 60.0);
  EXPECT_LT(castle->lives, pushed);
}

TEST(TwoPlayerBattle, PlayerTwosMoveOrderEndsWhenTheSoldierStandsStill) {
  BattleWorlds b;
  ASSERT_TRUE(b.hostAndJoin());
  auto* server = b.spawnSoldier(2, {8, 0, 0});
  const std::uint32_t id = server->netId();
  // The copy may exist before its tags arrive, as they come by a separate call. Waiting for both
  // means the order goes to a soldier that is fully set up.
  ASSERT_TRUE(b.stepUntil([&] { return b.soldierIn(b.client, id) && b.soldierIn(b.client, id)->attackTag != "Untagged"; }));
  // The order ends at once only with the host's selection mode off, so the test checks this before
  // relying on it.
  ASSERT_FALSE(game::NetworkBattleState::of(b.host).selectionMode);
  b.soldierIn(b.client, id)->CallCmdGoToClickedPosition({20, 0, 20});
  ASSERT_TRUE(b.stepUntil([&] { return server->sync.clickedPosition == glm::vec3(20, 0, 20); }));
  // No agent: it never moves, so with the host's selection mode off the order ends at once.
  ASSERT_TRUE(b.stepUntil([&] { return !b.soldierIn(b.client, id)->sync.goingToClickedPos && server->destination != 3; }));
  EXPECT_FALSE(server->sync.goingToClickedPos);
  // Ending the order clears the flag but keeps the clicked position, on the server and on the
  // client.
  EXPECT_EQ(server->sync.clickedPosition, glm::vec3(20, 0, 20));
  ASSERT_TRUE(b.stepUntil([&] { return b.soldierIn(b.client, id)->sync.clickedPosition == glm::vec3(20, 0, 20); }));
}

TEST(TwoPlayerBattle, TheResultPanelShowsEachPlayersSide) {
  struct Case {
    float p1, p2;
    const char* hostTitle;
    const char* clientTitle;
  };
  const engine::Color defeat(0.9f, 0.2f, 0.2f, 0.95f), victory(0.0f, 0.7f, 0.8f, 0.95f);
  // The first number stands for player 1 (the host) and the second for player 2. A side left with
  // 0 is shown defeat, so 0 and 0 gives defeat on both screens and no draw.
  for (const Case& c : {Case{0, 300, "失败", "胜利"}, Case{300, 0, "胜利", "失败"}, Case{0, 0, "失败", "失败"}}) {
    SCOPED_TRACE(c.hostTitle + std::string("/") + c.clientTitle);
    BattleWorlds b;
    ASSERT_TRUE(b.hostAndJoin());
    // The duration 83.44 is shown with one decimal as "83.4s". The counts 7 and 3 are player 1's
    // and player 2's kills, so the host reads 7 enemies and 3 allies and the client reads them the
    // other way round.
    b.match(b.host, true)->CallRpcEndBattle(c.p1, c.p2, 83.44f, 7, 3);
    ASSERT_TRUE(b.stepUntil([&] { return game::NetworkBattleState::of(b.client).battleEnded; }));
    for (engine::World* w : {&b.host, &b.client}) {
      const bool isHost = w == &b.host;
      const std::string title = isHost ? c.hostTitle : c.clientTitle;
      EXPECT_EQ(b.text(*w, "result title"), title);
      const auto* image = w->find("Battle result")->getComponent<engine::Image>();
      const engine::Color want = title == "失败" ? defeat : victory;
      EXPECT_EQ(image->color.r, want.r);
      EXPECT_EQ(image->color.g, want.g);
      EXPECT_EQ(b.text(*w, "duration"), "83.4s");
      EXPECT_EQ(b.text(*w, "killed enemies"), isHost ? "7" : "3");
      EXPECT_EQ(b.text(*w, "killed allies"), isHost ? "3" : "7");
      EXPECT_TRUE(w->find("Battle result")->activeSelf());
    }
  }
}

TEST(TwoPlayerBattle, AFallenCastleEndsTheMatchAndTheHostStops) {
  BattleWorlds b;
  ASSERT_TRUE(b.hostAndJoin());
  b.stepFrames(10);
  // This is the castle of the host's copy of player 2, so the host has to win.
  b.match(b.host, false)->transform().find("0")->gameObject().getComponent<game::Castle>()->lives = 0.0f;
  ASSERT_TRUE(b.stepUntil([&] { return game::NetworkBattleState::of(b.client).battleEnded; }));
  EXPECT_EQ(game::NetworkBattleState::of(b.host).result, "胜利");
  EXPECT_EQ(game::NetworkBattleState::of(b.client).result, "失败");
  // Exact equality of floats is right here: the duration travels in the end message, so both
  // worlds hold the same value and not two measurements.
  EXPECT_EQ(game::NetworkBattleState::of(b.host).duration, game::NetworkBattleState::of(b.client).duration);
  // The client's end was awaited first, so the host's stop is shown to come without robbing the
  // client of its result.
  ASSERT_TRUE(b.stepUntil([&] { return !engine::NetworkSystem::of(b.host).active(); }));
  EXPECT_EQ(b.host.time().timeScale(), 0.0f);
}

}  // namespace
