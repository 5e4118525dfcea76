// A message on the wrong side does nothing but log: a command sent where there is no client side, a
// remote call sent where there is no server side, and either one arriving where it cannot run.
#include <gtest/gtest.h>

#include "NetTestUnit.h"
#include "engine/core/Log.h"

namespace {

// Walks the whole message table and tries each entry where it has no business: a command is sent
// from the server world and arrives in the client world, while an RPC is sent from the client
// world and arrives in the server world. Each attempt has to be refused and leave one log line,
// and the collected lines go back to the caller. The caller must have started a server in the
// first world and left the second without one, since the refusals depend on those roles. The last
// test takes one command further, as real message bytes given to a connected client.
std::vector<std::string> wrongSideLines(engine::World& serverOnly, engine::World& clientOnly) {
  auto unitIn = [](engine::World& w) -> engine::NetworkBehaviour& {
    auto& obj = w.createObject("unit");
    obj.addComponent<engine::NetworkIdentity>();
    return obj.addComponent<net_test::NetTestUnit>();
  };
  engine::NetworkBehaviour& onServer = unitIn(serverOnly);
  engine::NetworkBehaviour& onClient = unitIn(clientOnly);
  // The capture begins after both units are built, so what comes back is about the refusals and
  // not about the set-up.
  engine::log::Capture log;
  for (const auto* entry : game::kMessages) {
    // Arguments of the right types, so that only the side decides.
    std::vector<game::NetArg> args;
    // The arguments follow the entry's own description, so a message added to the table is tried
    // without a change here. An argument type with no case would leave the list one short.
    for (std::size_t i = 0; i < entry->argCount; ++i) {
      switch (entry->args[i].type) {
        case game::ArgType::Float: args.emplace_back(1.0f); break;
        case game::ArgType::Vector: args.emplace_back(glm::vec3(1)); break;
        case game::ArgType::Rotation: args.emplace_back(glm::quat(1, 0, 0, 0)); break;
        case game::ArgType::Colour: args.emplace_back(engine::Color::blue()); break;
        case game::ArgType::Int: args.emplace_back(1); break;
        case game::ArgType::Bool: args.emplace_back(true); break;
        case game::ArgType::String: args.emplace_back(std::string("x")); break;
        case game::ArgType::ObjectRef:
        case game::ArgType::ObjectId: args.emplace_back(game::NetObjectRef{1}); break;
      }
    }
    // Every entry yields two lines, one for sending and one for arriving. Five commands and nine
    // RPCs make the 28 lines that the test expects.
    if (entry->kind == game::MessageKind::Command) {
      EXPECT_EQ(game::sendCommand(onServer, *entry, args), game::SendRoute::Refused);
      EXPECT_FALSE(game::commandHandlerMayRun(onClient, *entry));
    } else {
      EXPECT_FALSE(game::sendRpc(onClient, *entry, args));
      EXPECT_FALSE(game::rpcHandlerMayRun(onServer, *entry));
    }
  }
  return log.lines();
}

TEST(SideRules, EveryWrongSideHasItsLogText) {
  engine::World serverOnly, clientOnly;
  engine::NetworkSystem::of(serverOnly).settings().bindAddress = "127.0.0.1";
  // Port 0 lets the system pick a free port, so runs side by side do not collide.
  ASSERT_TRUE(engine::NetworkSystem::of(serverOnly).startServer(0));
  // A program that never started a role has neither side; a client before acceptance is the same.
  std::vector<std::string> lines = wrongSideLines(serverOnly, clientOnly);
  std::sort(lines.begin(), lines.end());
  // The texts with the word "function" come from sending, the others from arriving. Both lists are
  // sorted, so the table's order does not matter, but a line logged twice or left out still fails.
  std::vector<std::string> expected = {
      "Command function CmdSpawnUnit called on server.", "Command function CmdEnemyUnitKilled called on server.",
      "Command function CmdSpawnExplosion called on server.", "Command function CmdGoToClickedPosition called on server.",
      "Command function CmdShoot called on server.", "RPC Function RpcAddTags called on client.",
      "RPC Function RpcEnemyUnitKilled called on client.", "RPC Function RpcSetClosestCastle called on client.",
      "RPC Function RpcSetCurrentTarget called on client.", "RPC Function RpcChangeDestination called on client.",
      "RPC Function RpcSetAnimation called on client.", "RPC Function RpcResumeAgent called on client.",
      "RPC Function RpcAssignArrow called on client.", "RPC Function RpcEndBattle called on client.",
      "Command CmdSpawnUnit called on client.", "Command CmdEnemyUnitKilled called on client.",
      "Command CmdSpawnExplosion called on client.", "Command CmdGoToClickedPosition called on client.",
      "Command CmdShoot called on client.", "RPC RpcAddTags called on server.", "RPC RpcEnemyUnitKilled called on server.",
      "RPC RpcSetClosestCastle called on server.", "RPC RpcSetCurrentTarget called on server.",
      "RPC RpcChangeDestination called on server.", "RPC RpcSetAnimation called on server.",
      "RPC RpcResumeAgent called on server.", "RPC RpcAssignArrow called on server.", "RPC RpcEndBattle called on server.",
  };
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lines, expected);
}

TEST(SideRules, ACommandArrivingAtAClientOnlyLogs) {
  // A server that sends a command message to its client: the client's handler refuses it.
  net_test::Pair pair;
  auto player = net_test::makeUnitTemplate("templates/test/net_player.json");
  for (engine::World* w : {&pair.server, &pair.client}) {
    auto& net = engine::NetworkSystem::of(*w);
    net.settings().bindAddress = "127.0.0.1";
    net.settings().playerTemplate = player;
    // Both worlds register the same template, because the client has to build its own copy of the
    // player object that the server spawns.
    net.registerTemplate(player);
  }
  ASSERT_TRUE(pair.serverNet().startServer(0));
  ASSERT_TRUE(pair.clientNet().startClient("127.0.0.1", pair.serverNet().port()));
  // The message is addressed by network id, so the client's copy must exist before it can be
  // written.
  ASSERT_TRUE(pair.stepUntil([&] { return pair.client.findObjectOfType<net_test::NetTestUnit>() != nullptr; }));
  auto* copy = pair.client.findObjectOfType<net_test::NetTestUnit>();
  engine::log::Capture log;
  engine::NetWriter w;
  // The bytes are written directly because sendCommand would already refuse on the server and
  // nothing would arrive.
  game::writeMessage(w, net_test::kCmdMove, copy->netId(), {glm::vec3(1)});
  // writeMessage leaves the first two bytes at zero for the length. They are filled in last, when
  // the full size, these two bytes included, is known.
  w.patchU16(0, static_cast<std::uint16_t>(w.size()));
  pair.clientNet().deliver(0, w.bytes().data(), w.size());
  EXPECT_TRUE(log.contains("Command CmdMove called on client."));
  // The log line alone would not show that the handler's body was skipped; the unchanged counter
  // does.
  EXPECT_EQ(copy->moves, 0);
}

}  // namespace
