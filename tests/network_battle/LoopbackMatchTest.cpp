// Two worlds in one process, a host and a client, playing over loopback ENet: spawning, players at their
// start positions, commands, remote calls, replicated values, removal, and who may command what.
#include <gtest/gtest.h>

#include "NetTestUnit.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetProtocol.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkTransform.h"

namespace {

using net_test::NetTestUnit;
using net_test::unitOf;

// Prepares two worlds but starts neither, because the tests differ in who starts, in which role,
// and in what already exists when the client joins.
class LoopbackMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    player = net_test::makeUnitTemplate("templates/test/net_player.json");
    // The callback adds a NetworkTransform to the soldier's root, which is why the tests that move
    // an object after spawning it use soldiers and not players.
    soldier = net_test::makeUnitTemplate("templates/test/net_soldier.json", [](engine::GameObject& root) {
      engine::setTypeName(root.addComponent<engine::NetworkTransform>(), "NetworkTransform");
    });
    for (engine::World* w : {&pair.server, &pair.client}) {
      auto& net = engine::NetworkSystem::of(*w);
      net.settings().bindAddress = "127.0.0.1";
      net.settings().playerTemplate = player;
      net.registerTemplate(player);
      net.registerTemplate(soldier);
    }
    // Only the server's world gets start positions, so where a player stands on the client can
    // come only from the server. The list order matters: x = -10 is handed out first, x = 10
    // second.
    for (glm::vec3 at : {glm::vec3(-10, 0, 0), glm::vec3(10, 0, 0)}) {
      auto& start = pair.server.createObject("start");
      start.transform().setPosition(at);
      pair.serverNet().settings().startPositions.emplace_back(&start);
    }
  }

  // The host's own player takes the first start, the client's the second. A failed ASSERT leaves
  // only this helper, not the test that called it.
  void hostAndJoin() {
    ASSERT_TRUE(pair.serverNet().startHost(0));
    ASSERT_NE(pair.serverNet().port(), 0);
    ASSERT_TRUE(pair.clientNet().startClient("127.0.0.1", pair.serverNet().port()));
    // Waits for the player object as well as the connection, since the tests use clientPlayer()
    // without checking it.
    ASSERT_TRUE(pair.stepUntil([&] { return pair.clientNet().connected() && clientPlayer(); }));
  }
  // Connection 0 is the host's own. Without a player there, as on a server started without one,
  // the result is null.
  NetTestUnit* hostPlayer() {
    auto* p = pair.serverNet().playerObject(0);
    return p ? p->getComponent<NetTestUnit>() : nullptr;
  }
  // The client's own player object, as the client sees it.
  NetTestUnit* clientPlayer() {
    for (auto* unit : pair.client.findObjectsOfType<NetTestUnit>())
      if (unit->isLocalPlayer()) return unit;
    return nullptr;
  }

  net_test::Pair pair;
  engine::TemplateRef player, soldier;
};

TEST_F(LoopbackMatch, PlayersAppearAtTheStartPositionsInJoinOrder) {
  engine::log::Capture log;
  hostAndJoin();
  NetTestUnit* host = hostPlayer();
  ASSERT_TRUE(host);
  // On a host one object plays both parts, so all four answers are true at once; there is no
  // second copy for its own client.
  EXPECT_TRUE(host->isServer() && host->isClient() && host->isLocalPlayer() && host->hasAuthority());
  EXPECT_EQ(host->transform().position(), glm::vec3(-10, 0, 0));
  EXPECT_TRUE(host->localPlayerNotice);
  EXPECT_TRUE(host->noticeBeforeStart);

  NetTestUnit* mine = clientPlayer();
  EXPECT_EQ(mine->transform().position(), glm::vec3(10, 0, 0));
  EXPECT_TRUE(mine->isClient() && !mine->isServer() && mine->hasAuthority());
  EXPECT_TRUE(mine->noticeBeforeStart);
  // The host's player exists on the client too, with the same id, not the client's to command.
  NetTestUnit* hostCopy = unitOf(pair.client, host->netId());
  ASSERT_TRUE(hostCopy);
  EXPECT_FALSE(hostCopy->isLocalPlayer() || hostCopy->hasAuthority());
  EXPECT_EQ(hostCopy->transform().position(), glm::vec3(-10, 0, 0));
  // The server's copy of the client's player is checked too, so the position is not merely right
  // on the client.
  EXPECT_EQ(unitOf(pair.server, mine->netId())->transform().position(), glm::vec3(10, 0, 0));
  // The host's own connection counts as ready, which makes two with a single remote client.
  EXPECT_EQ(pair.serverNet().readyConnectionCount(), 2);
}

// The values are set, and a sync interval passes, before the client exists. A regular update
// therefore had nobody to reach, and the values can arrive only if the server sends the full state
// on joining.
TEST_F(LoopbackMatch, ObjectsThatExistBeforeTheJoinArriveWithTheirFullState) {
  ASSERT_TRUE(pair.serverNet().startHost(0));
  // glm takes w first, so (1, 0, 0, 0) is the identity rotation.
  auto* early = pair.serverNet().spawnTemplate(soldier, {1, 0, 2}, glm::quat(1, 0, 0, 0));
  ASSERT_TRUE(early);
  auto* unit = early->getComponent<NetTestUnit>();
  unit->NetworkclickedPosition({4, 0, 4});
  unit->NetworkgoingToClickedPos(true);
  pair.server.frame(0.2);  // past a sync interval, with nobody else there yet

  ASSERT_TRUE(pair.clientNet().startClient("127.0.0.1", pair.serverNet().port()));
  ASSERT_TRUE(pair.stepUntil([&] { return unitOf(pair.client, unit->netId()) != nullptr; }));
  auto* copy = unitOf(pair.client, unit->netId());
  EXPECT_EQ(copy->vars.clickedPosition, glm::vec3(4, 0, 4));
  EXPECT_TRUE(copy->vars.goingToClickedPos);
  EXPECT_EQ(copy->transform().position(), glm::vec3(1, 0, 2));
  EXPECT_EQ(copy->identity()->templatePath(), "templates/test/net_soldier.json");
}

TEST_F(LoopbackMatch, CommandsRemoteCallsAndReplicationReachTheOtherWorld) {
  hostAndJoin();
  NetTestUnit* mine = clientPlayer();
  // The two worlds hold separate objects, and the id is what links them: each check on the server
  // looks the unit up by it again.
  const std::uint32_t id = mine->netId();

  mine->CallCmdMove({3, 0, -1});
  ASSERT_TRUE(pair.stepUntil([&] { return unitOf(pair.server, id)->moves == 1; }));
  EXPECT_EQ(unitOf(pair.server, id)->lastMove, glm::vec3(3, 0, -1));
  EXPECT_EQ(mine->moves, 0) << "the body runs on the server only";
  // The body marked the replicated value; the server sends it at the sync interval.
  ASSERT_TRUE(pair.stepUntil([&] { return mine->vars.clickedPosition == glm::vec3(3, 0, -1); }));

  // Called on the server's copy. Comparing the whole list, here and on the client below, also
  // catches a label that is delivered twice.
  unitOf(pair.server, id)->CallRpcLabel("blue");
  EXPECT_EQ(unitOf(pair.server, id)->labels, std::vector<std::string>{"blue"}) << "the host's own client runs it at once";
  ASSERT_TRUE(pair.stepUntil([&] { return !mine->labels.empty(); }));
  EXPECT_EQ(mine->labels, std::vector<std::string>{"blue"});
}

// The host's commands run inside the call itself: moves and picked are checked before any frame
// has been stepped.
TEST_F(LoopbackMatch, NoCommandMessageLeavesTheHost) {
  hostAndJoin();
  NetTestUnit* host = hostPlayer();
  host->CallCmdMove({1, 2, 3});
  EXPECT_EQ(host->moves, 1) << "the body ran at once";
  host->CallCmdPick(1);
  EXPECT_EQ(host->picked, std::vector<std::string>{"Archer"});
  // Ten frames give a wrongly queued command the time to leave and be counted.
  pair.stepFrames(10);
  EXPECT_EQ(pair.serverNet().messagesSent(game::kCommandMessageType), 0u);
  // A counter that never moved would also read zero for commands, so another type has to show that
  // it works.
  EXPECT_GT(pair.serverNet().messagesSent(6), 0u) << "it did send spawns";
}

// The refusal has to come from the server: the client has no authority over this object, yet its
// call is still sent.
TEST_F(LoopbackMatch, ACommandForAnObjectTheSenderDoesNotOwnIsRefused) {
  engine::log::Capture log;
  hostAndJoin();
  NetTestUnit* host = hostPlayer();
  NetTestUnit* hostCopy = unitOf(pair.client, host->netId());
  hostCopy->CallCmdMove({9, 9, 9});
  clientPlayer()->CallCmdMove({1, 1, 1});  // its own: accepted, and shows the first was really sent
  // Both commands come from the same connection in call order, so once the second has run the
  // first has been dealt with, and the zero below means something.
  ASSERT_TRUE(pair.stepUntil([&] { return unitOf(pair.server, clientPlayer()->netId())->moves == 1; }));
  EXPECT_EQ(host->moves, 0);
  EXPECT_TRUE(log.contains("Refused CmdMove on object " + std::to_string(host->netId()) +
                           " from connection 1: the object is not its own"));
}

TEST_F(LoopbackMatch, RemovalOnTheServerRemovesTheCopies) {
  hostAndJoin();
  // The last argument names the owning connection, here the remote client.
  auto* spawned = pair.serverNet().spawnTemplate(soldier, {0, 0, 5}, glm::quat(1, 0, 0, 0), 1);
  // Read before the object is destroyed; the id is all that can be used to look for it afterwards.
  const std::uint32_t id = spawned->getComponent<NetTestUnit>()->netId();
  ASSERT_TRUE(pair.stepUntil([&] { return unitOf(pair.client, id) != nullptr; }));
  EXPECT_TRUE(unitOf(pair.client, id)->hasAuthority()) << "spawned with the client as owner";
  // A reference to it reads as the same object on both programs, and as none once it is gone.
  const game::NetObjectRef ref = game::refOf(spawned);
  EXPECT_EQ(ref.netId, id);
  EXPECT_EQ(game::objectOf(pair.client, ref), &unitOf(pair.client, id)->gameObject());
  // Destroyed through the world, with no network call: the networking has to notice and tell the
  // client by itself.
  pair.server.destroy(*spawned);
  ASSERT_TRUE(pair.stepUntil([&] { return unitOf(pair.client, id) == nullptr; }));
  EXPECT_EQ(game::objectOf(pair.client, ref), nullptr);
  // Id 0 stands for no object in both directions: it resolves to null, and a null object yields
  // it.
  EXPECT_EQ(game::objectOf(pair.client, game::NetObjectRef{0}), nullptr);
  EXPECT_EQ(game::refOf(nullptr).netId, 0u);
  // Only the two players are left, so the removal took nothing else with it.
  EXPECT_EQ(pair.client.findObjectsOfType<NetTestUnit>().size(), 2u);
}

// Two races that honest programs can run into: updates for a copy the client has already
// destroyed, and a command for an object the server has just removed. Neither may be treated as
// malformed, since malformed messages are dropped and a connection that keeps sending them is cut
// off.
TEST_F(LoopbackMatch, RemovalsRacingTheirMessagesAreNotGarbage) {
  engine::log::Capture log;
  hostAndJoin();
  auto* spawned = pair.serverNet().spawnTemplate(soldier, {0, 0, 5}, glm::quat(1, 0, 0, 0), 1);
  auto* unit = spawned->getComponent<NetTestUnit>();
  const std::uint32_t id = unit->netId();
  ASSERT_TRUE(pair.stepUntil([&] { return unitOf(pair.client, id) != nullptr; }));
  // The client's copy goes first (its own effect ended), while the server keeps it moving.
  pair.client.destroy(unitOf(pair.client, id)->gameObject());
  // A new position on each of the 120 frames keeps updates flowing to a client that no longer has
  // the object.
  for (int i = 0; i < 120; ++i) {
    spawned->transform().setPosition({static_cast<float>(i), 0, 5});
    pair.frame();
  }
  // Then a command for it leaves the client just as the server removes it.
  auto* second = pair.serverNet().spawnTemplate(soldier, {0, 0, 6}, glm::quat(1, 0, 0, 0), 1);
  const std::uint32_t secondId = second->getComponent<NetTestUnit>()->netId();
  ASSERT_TRUE(pair.stepUntil([&] { return unitOf(pair.client, secondId) != nullptr; }));
  unitOf(pair.client, secondId)->CallCmdMove({1, 0, 1});
  // No frame runs between the command and this removal, so the command is bound to reach a server
  // where the object is already gone.
  pair.server.destroy(*second);
  pair.stepFrames(10);
  // Ignored and not Dropped: the server remembers that the id existed. For an id it never knew,
  // the line would be a dropped command for an unknown object.
  EXPECT_TRUE(log.contains("Ignored CmdMove for object " + std::to_string(secondId) + ", which is gone"));
  EXPECT_FALSE(log.contains("Dropped"));
  EXPECT_TRUE(pair.clientNet().connected());
  // The opposite case: the client is told to remove an object it has already lost, which must pass
  // quietly too.
  pair.server.destroy(*spawned);
  pair.stepFrames(10);
  EXPECT_FALSE(log.contains("Dropped"));
}

TEST_F(LoopbackMatch, NetworkedTransformFollowsTheServerSmoothly) {
  hostAndJoin();
  auto* spawned = pair.serverNet().spawnTemplate(soldier, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  const std::uint32_t id = spawned->getComponent<NetTestUnit>()->netId();
  ASSERT_TRUE(pair.stepUntil([&] { return unitOf(pair.client, id) != nullptr; }));
  // The reference is kept across many frames, which holds only because nothing destroys the copy
  // during this test.
  auto& copy = unitOf(pair.client, id)->transform();
  spawned->transform().setPosition({6, 0, 0});
  spawned->transform().setEulerAngles({0, 90, 0});
  // Part of the way there at some frame, then exactly there.
  bool between = false;
  // The condition is evaluated between frames and doubles as a sampler. A copy that jumped from 0
  // straight to 6 would never be seen between 0.5 and 5.5. The exact comparison also requires the
  // motion to finish on the target, not just to creep towards it.
  ASSERT_TRUE(pair.stepUntil([&] {
    const float x = copy.position().x;
    between = between || (x > 0.5f && x < 5.5f);
    return x == 6.0f;
  }));
  EXPECT_TRUE(between) << "the copy moved smoothly";
  // The angle is worked back out of a rotation, so unlike the position it gets a small tolerance.
  EXPECT_NEAR(copy.eulerAngles().y, 90.0f, 0.01f);
  copy.setPosition({-3, 0, 0});  // the client's own move is not what counts
  spawned->transform().setPosition({7, 0, 0});
  // From -3 the copy still has to reach 7, so a local move neither sticks nor shifts later
  // updates.
  ASSERT_TRUE(pair.stepUntil([&] { return copy.position().x == 7.0f; }));
}

TEST_F(LoopbackMatch, LeavingRemovesTheLeaversPlayerEverywhere) {
  hostAndJoin();
  const std::uint32_t id = clientPlayer()->netId();
  pair.clientNet().stop();
  EXPECT_TRUE(pair.client.findObjectsOfType<NetTestUnit>().empty() || !pair.clientNet().active());
  ASSERT_TRUE(pair.stepUntil([&] { return unitOf(pair.server, id) == nullptr; }));
  // Only the host's own connection remains.
  EXPECT_EQ(pair.serverNet().readyConnectionCount(), 1);
}

TEST_F(LoopbackMatch, DifferentNetworkedClassesAreRefusedOnBothSides) {
  engine::log::Capture log;
  // Replaced before startClient, so the client joins with this list. It shares
  // CharacterMultiplayer:0 with the server but has no ArcherMultiplayer:0, and that missing class
  // is the one the refusal names.
  pair.clientNet().settings().classSignature = {"CharacterMultiplayer:0", "SomethingElse:0"};
  // Started without a player of its own; the refused client must end up with no units at all.
  ASSERT_TRUE(pair.serverNet().startServer(0));
  ASSERT_TRUE(pair.clientNet().startClient("127.0.0.1", pair.serverNet().port()));
  ASSERT_TRUE(pair.stepUntil([&] { return !pair.clientNet().active(); }));
  EXPECT_FALSE(pair.clientNet().connected());
  EXPECT_TRUE(log.contains("Refused connection 1 from 127.0.0.1:"));
  EXPECT_TRUE(log.contains("the client lacks the networked class ArcherMultiplayer:0 of the server"));
  EXPECT_TRUE(log.contains("The server refused the connection: the client lacks the networked class ArcherMultiplayer:0"));
  // rfind with position 0 can match only at the very start, so this tests for a prefix; the rest
  // of the text is left open.
  EXPECT_EQ(pair.clientNet().statusText().rfind("The server refused the connection", 0), 0u);
  EXPECT_TRUE(pair.client.findObjectsOfType<NetTestUnit>().empty());
}

// Stopping from inside a body ends the match while the networking is still in the middle of
// handling that message. It must not go on to use what the stop has torn down, such as the rest of
// the packet.
TEST_F(LoopbackMatch, ABodyMayEndTheMatchItArrivedIn) {
  hostAndJoin();
  // A command from the client whose body stops the host, followed in the same packet by another.
  clientPlayer()->CallCmdSay("stop");
  clientPlayer()->CallCmdMove({1, 0, 1});
  // The stop takes effect on the server first; the client learns of it over the network, so it
  // gets its own wait.
  ASSERT_TRUE(pair.stepUntil([&] { return !pair.serverNet().active(); }));
  ASSERT_TRUE(pair.stepUntil([&] { return !pair.clientNet().active(); }));

  // A remote call whose body stops the host, on the host's own client.
  ASSERT_TRUE(pair.serverNet().startHost(0));
  hostPlayer()->CallRpcLabel("stop");
  // Checked with no frame in between, because the body, and the stop with it, ran inside the call
  // above.
  EXPECT_FALSE(pair.serverNet().active());
  // The units are looked for only after two more frames, which leaves time for their removal to be
  // carried out.
  pair.stepFrames(2);
  EXPECT_TRUE(pair.server.findObjectsOfType<NetTestUnit>().empty());
}

TEST_F(LoopbackMatch, AThirdPlayerIsRefusedByAFullMatch) {
  engine::log::Capture log;
  hostAndJoin();
  engine::World third;
  auto& net = engine::NetworkSystem::of(third);
  net.registerTemplate(player);
  ASSERT_TRUE(net.startClient("127.0.0.1", pair.serverNet().port()));
  // pair.frame() steps only its own two worlds, so the third is stepped by hand. The limit of 600
  // frames, ten seconds of its time, keeps a missing refusal from hanging the test.
  for (int i = 0; i < 600 && net.active(); ++i) {
    pair.frame();
    third.frame(1.0 / 60.0);
  }
  EXPECT_FALSE(net.active());
  // The reason can still be read after the role has ended, which is when a player would need to
  // see it.
  EXPECT_EQ(net.statusText(), "The server refused the connection: the match is full");
  // The two players already in the match are unaffected by the attempt.
  EXPECT_EQ(pair.serverNet().readyConnectionCount(), 2);
  EXPECT_TRUE(pair.clientNet().connected());
}

// startServer, unlike startHost, makes no player for the server itself, so the first start
// position is still free when the client arrives.
TEST_F(LoopbackMatch, AServerWithoutAPlayerHasNoLocalPlayer) {
  ASSERT_TRUE(pair.serverNet().startServer(0));
  ASSERT_TRUE(pair.clientNet().startClient("127.0.0.1", pair.serverNet().port()));
  ASSERT_TRUE(pair.stepUntil([&] { return clientPlayer() != nullptr; }));
  EXPECT_EQ(clientPlayer()->transform().position(), glm::vec3(-10, 0, 0)) << "the first to join takes the first start";
  for (auto* unit : pair.server.findObjectsOfType<NetTestUnit>()) {
    EXPECT_TRUE(unit->isServer());
    EXPECT_FALSE(unit->isClient() || unit->isLocalPlayer());
  }
}

}  // namespace
