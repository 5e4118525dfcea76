// A client that drops out of a two-player match (a pulled cable, a crash) and comes back with its
// ticket: the host keeps its place, freezes the match while it waits, gives the place back to the
// ticket's holder only, and ends the match when nobody came back in time.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "BattleWorlds.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/ConnectionScreen.h"
#include "engine/net/NetBuffer.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkSystem.h"
#include "engine/net/RejoinToken.h"
#include "game/field_battle/Castle.h"

namespace {

using battle_test::BattleWorlds;
namespace fs = std::filesystem;

// 127.0.0.1 as ENet holds it (network byte order).
constexpr std::uint32_t kLoopback = 0x0100007F;

class Rejoin : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::path(::testing::TempDir()) / ("rejoin_" + std::to_string(getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    // The host notices a silent client within a second, not ENet's usual three to ten (shorter still
    // would give up on a client that a busy machine merely held up).
    hostNet().settings().peerTimeoutMinimum = 500;
    hostNet().settings().peerTimeoutMaximum = 1000;
    clientNet().settings().rejoinFolder = (folder / "client").string();
    ASSERT_TRUE(b.hostAndJoin());
  }
  void TearDown() override { fs::remove_all(folder); }

  engine::NetworkSystem& hostNet() { return engine::NetworkSystem::of(b.host); }
  engine::NetworkSystem& clientNet() { return engine::NetworkSystem::of(b.client); }
  fs::path ticketFile() { return folder / "client" / engine::RejoinFile::kFileName; }

  /// The client vanishes without a word; only the host is stepped until it has noticed.
  void dropClient() {
    clientNet().dropConnectionSilently();
    for (int i = 0; i < 3000 && !hostNet().connectionAway(1); ++i) {
      b.host.frame(1.0 / 60.0);
      usleep(1000);
    }
    ASSERT_TRUE(hostNet().connectionAway(1));
  }

  /// A third program with the ticket file of `ticketFolder` (none when empty) knocks at the host.
  std::string stranger(const fs::path& ticketFolder) {
    engine::World third;
    auto& net = engine::NetworkSystem::of(third);
    net.registerTemplate(b.player);
    net.registerTemplate(b.soldier);
    net.settings().rejoinFolder = ticketFolder.string();
    EXPECT_TRUE(net.startClient("127.0.0.1", hostNet().port()));
    for (int i = 0; i < 600 && net.active(); ++i) {
      b.host.frame(1.0 / 60.0);
      third.frame(1.0 / 60.0);
    }
    EXPECT_FALSE(net.active());
    return net.statusText();
  }

  game::Castle* castleOf(game::GameManagerMultiplayer* match) {
    return match->transform().find("0")->gameObject().getComponent<game::Castle>();
  }

  BattleWorlds b;
  fs::path folder;
};

TEST_F(Rejoin, ADroppedClientTakesBackItsPlayerSoldiersAndGold) {
  engine::log::Capture log;
  // As in the game's scenes: the field stays on the screen of the dropped program while it is away.
  clientNet().settings().keepObjectsWhenStopped = true;
  ASSERT_TRUE(fs::exists(ticketFile()));
  struct stat st {};
  ASSERT_EQ(::stat(ticketFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "only the player's own user may read the ticket";

  game::CharacterMultiplayer* soldier = b.spawnSoldier(2, {12, 0, 3});
  ASSERT_TRUE(soldier);
  const std::uint32_t soldierId = soldier->netId();
  const std::uint32_t playerId = b.match(b.client, true)->netId();
  ASSERT_TRUE(b.stepUntil([&] { return b.soldierIn(b.client, soldierId) != nullptr; })) << [&] {
    std::string all;
    for (auto& l : log.lines()) all += l + "\n";
    return all;
  }();
  // What the host's copies have been through, which the rejoining program does not know by itself.
  castleOf(b.match(b.host, false))->lives = 70.0f;
  castleOf(b.match(b.host, true))->lives = 60.0f;
  soldier->lives = 35.0f;
  ASSERT_TRUE(b.stepUntil([&] {
    const float gold = b.manager(b.client, true)->gold;
    return gold >= 60.0f && b.manager(b.host, false)->gold == gold;
  })) << "the owner tells the host its gold";
  const float gold = b.manager(b.client, true)->gold;

  dropClient();
  EXPECT_EQ(game::matchPlayerCount(b.host), 1u) << "the host waits for the dropped player";
  EXPECT_EQ(b.host.time().timeScale(), 0.0f);
  EXPECT_TRUE(b.soldierIn(b.host, soldierId)) << "its soldiers wait with it";
  EXPECT_TRUE(engine::NetworkSystem::of(b.host).findObject(playerId));
  EXPECT_TRUE(fs::exists(ticketFile()));
  const float frozenAt = b.host.time().time();

  b.client.frame(1.0 / 60.0);
  EXPECT_EQ(b.client.findObjectsOfType<game::GameManagerMultiplayer>().size(), 2u) << "the field it left";
  EXPECT_EQ(b.client.time().timeScale(), 0.0f) << "frozen there too";
  ASSERT_TRUE(b.stepUntil([&] { return clientNet().connected() && game::matchPlayerCount(b.client) == 2; }, 1200));
  b.frame();
  EXPECT_EQ(b.client.findObjectsOfType<game::GameManagerMultiplayer>().size(), 2u) << "the match as it is now, once";
  EXPECT_EQ(b.client.findObjectsOfType<game::CharacterMultiplayer>().size(), 1u);
  EXPECT_TRUE(castleOf(b.match(b.client, false))->gameObject().compareTag("Player 1 castle"));
  EXPECT_TRUE(castleOf(b.match(b.client, true))->gameObject().compareTag("Player 2 castle"));
  EXPECT_FALSE(clientNet().rejoining());
  EXPECT_EQ(b.match(b.client, true)->netId(), playerId);
  EXPECT_FALSE(b.manager(b.client, true)->host);
  ASSERT_TRUE(b.soldierIn(b.client, soldierId));
  EXPECT_TRUE(b.soldierIn(b.client, soldierId)->hasAuthority()) << "the soldier is still this player's to command";
  EXPECT_EQ(b.soldierIn(b.client, soldierId)->lives, 35.0f);
  EXPECT_EQ(b.manager(b.client, true)->gold, gold);
  EXPECT_EQ(castleOf(b.match(b.client, true))->lives, 70.0f);
  EXPECT_EQ(castleOf(b.match(b.client, false))->lives, 60.0f);
  EXPECT_EQ(b.match(b.client, true)->player2CastleStrengthStart, 100.0f) << "the bars measure against the start";
  EXPECT_TRUE(log.contains("took back the place of connection 1 in the match"));

  // The match goes on: game time runs again on the host, and the client's commands count.
  b.stepFrames(30);
  EXPECT_EQ(b.host.time().timeScale(), 1.0f);
  EXPECT_GT(b.host.time().time(), frozenAt);
  EXPECT_EQ(game::matchPlayerCount(b.host), 2u);
  const std::size_t deployed = b.host.findGameObjectsWithTag("Player 2 unit").size();
  b.manager(b.client, true)->CallCmdSpawnUnit({15, 0, 0}, 0);
  ASSERT_TRUE(b.stepUntil([&] { return b.host.findGameObjectsWithTag("Player 2 unit").size() == deployed + 1; }));

  // The ticket never shows in the log, and goes when the player leaves the match.
  std::ifstream file(ticketFile());
  std::string magic, host, port, match, token;
  std::getline(file, magic);
  file >> host >> port >> match >> token;
  ASSERT_EQ(token.size(), 64u);
  for (const auto& line : log.lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
  clientNet().stop();
  EXPECT_FALSE(fs::exists(ticketFile()));
}

TEST_F(Rejoin, NobodyButTheTicketsHolderTakesTheDroppedPlayersPlace) {
  engine::log::Capture log;
  // The real ticket, for a copy with the wrong match and one with a wrong secret.
  const auto mine = engine::RejoinFile(folder / "client").load(kLoopback, hostNet().port());
  ASSERT_TRUE(mine);
  engine::RejoinTicket staleMatch = *mine, wrongSecret = *mine;
  staleMatch.matchId ^= 1;
  wrongSecret.token[5] ^= 0x40;
  engine::RejoinFile(folder / "stale").save(staleMatch);
  engine::RejoinFile(folder / "wrong").save(wrongSecret);

  dropClient();
  for (const char* who : {"none", "stale", "wrong"}) {
    log.clear();
    const bool none = std::string(who) == "none";
    EXPECT_EQ(stranger(none ? fs::path() : folder / who), none ? "The server refused the connection: the match is full"
                                                               : "Could not rejoin the match: the match is full")
        << who;
    if (std::string(who) != "none") {
      EXPECT_TRUE(log.contains("offered a rejoin ticket that is not one of this match's players'")) << who;
      EXPECT_FALSE(fs::exists(folder / who / engine::RejoinFile::kFileName)) << "a refused ticket is worth nothing";
    }
  }
  EXPECT_TRUE(hostNet().connectionAway(1));
  // The one who dropped still gets its place, even when its player presses Join meanwhile.
  const std::uint32_t playerId = b.match(b.host, false)->netId();
  b.client.frame(1.0 / 60.0);
  ASSERT_TRUE(clientNet().startClient("127.0.0.1", hostNet().port()));
  EXPECT_TRUE(clientNet().rejoining());
  ASSERT_TRUE(b.stepUntil([&] { return clientNet().connected() && game::matchPlayerCount(b.host) == 2; }, 1200));
  EXPECT_EQ(b.match(b.client, true)->netId(), playerId);
}

TEST_F(Rejoin, APlayerWhoDoesNotComeBackWithinAMinuteEndsTheMatch) {
  const std::uint32_t playerId = b.match(b.client, true)->netId();
  dropClient();
  // Real time of the host's frames, a third of a second each, with the client away the whole time.
  for (int i = 0; i < 178; ++i) b.host.frame(1.0 / 3.0);
  EXPECT_TRUE(hostNet().connectionAway(1)) << "still within the minute";
  for (int i = 0; i < 5; ++i) b.host.frame(1.0 / 3.0);
  EXPECT_FALSE(hostNet().connectionAway(1));
  EXPECT_EQ(hostNet().matchEndReason(), "The match is over: the other player did not come back within 60 seconds");
  b.host.frame(1.0 / 60.0);
  EXPECT_FALSE(hostNet().findObject(playerId));
  EXPECT_EQ(game::matchPlayerCount(b.host), 1u);

  // Coming back now is refused, and the late player is told why.
  ASSERT_TRUE(b.stepUntil([&] { return !clientNet().rejoining(); }, 1200));
  EXPECT_EQ(clientNet().matchEndReason(),
            "Could not rejoin the match: the match is over (a player did not come back within 60 seconds)");
  EXPECT_FALSE(clientNet().active());
  EXPECT_FALSE(fs::exists(ticketFile()));
}

TEST_F(Rejoin, AClientThatCannotReachTheHostForAMinuteGivesUp) {
  hostNet().stop();
  clientNet().dropConnectionSilently();
  EXPECT_TRUE(clientNet().rejoining());
  int frames = 0;
  while (clientNet().rejoining() && frames < 400) {
    b.client.frame(1.0 / 3.0);
    ++frames;
  }
  EXPECT_GE(frames, 179);
  EXPECT_EQ(clientNet().matchEndReason(), "The match is over: the host could not be reached again within 60 seconds");
  EXPECT_FALSE(fs::exists(ticketFile()));
}

TEST_F(Rejoin, AHostThatStopsMidMatchIsNotWaitedForAndTheClientIsToldWhy) {
  clientNet().settings().keepObjectsWhenStopped = true;
  auto& screen = b.client.createObject("Connection screen").addComponent<engine::ConnectionScreen>();
  screen.discoveryListenAddress = "127.0.0.1";
  screen.discoveryPort = 47000 + static_cast<int>(getpid() % 1000);
  b.frame();
  screen.showGUI = false;  // as the match logic leaves it once both players are in
  hostNet().stop();
  ASSERT_TRUE(b.stepUntil([&] { return !clientNet().active(); }));
  b.frame();
  EXPECT_FALSE(clientNet().rejoining()) << "a host that ended the match is not waited for";
  EXPECT_EQ(clientNet().statusText(), "Disconnected: the host stopped the match");
  EXPECT_TRUE(screen.showGUI);
  EXPECT_FALSE(fs::exists(ticketFile()));
}

TEST_F(Rejoin, TheHostKeepsWhatAnOwnerSaysOfItsGoldOnlyForItsOwnPlayerAndWithinTheCap) {
  engine::log::Capture log;
  auto tell = [&](std::uint32_t id, float gold) {
    engine::NetWriter w;
    w.writeU16(0);
    w.writeU16(9);
    w.writePacked(id);
    w.writeFloat(gold);
    w.patchU16(0, static_cast<std::uint16_t>(w.size()));
    hostNet().deliver(1, w.bytes().data(), w.size());
  };
  game::CharacterManagerMultiplayer* hosts = b.manager(b.host, true);
  game::CharacterManagerMultiplayer* clients = b.manager(b.host, false);
  const float hostGold = hosts->gold;
  tell(hosts->netId(), 99.0f);
  EXPECT_EQ(hosts->gold, hostGold);
  EXPECT_TRUE(log.contains("Refused an owner state of object " + std::to_string(hosts->netId()) +
                           " from connection 1: the object is not its own"));
  const struct {
    float told, kept;
  } cases[] = {{40.0f, 40.0f}, {1e9f, 100.0f}, {-5.0f, 0.0f}, {std::nanf(""), 0.0f}};
  for (const auto& c : cases) {
    tell(clients->netId(), c.told);
    EXPECT_EQ(clients->gold, c.kept) << c.told;
  }
  EXPECT_TRUE(clientNet().connected());
}

TEST(RejoinTicket, TheFileHoldsOneTicketForItsServerAndOnlyForItsUser) {
  const fs::path folder = fs::path(::testing::TempDir()) / ("ticket_" + std::to_string(getpid()));
  fs::remove_all(folder);
  engine::RejoinFile file(folder);
  engine::RejoinTicket ticket{kLoopback, 7777, 0x1234567890abcdefULL, engine::makeRejoinToken()};
  ASSERT_TRUE(file.save(ticket));
  auto back = file.load(kLoopback, 7777);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->matchId, ticket.matchId);
  EXPECT_EQ(back->token, ticket.token);
  EXPECT_FALSE(file.load(kLoopback, 7778)) << "another server's match";
  EXPECT_NE(engine::makeRejoinToken(), ticket.token);
  EXPECT_TRUE(engine::sameDigest(engine::digestOf(ticket.token), engine::digestOf(back->token)));

  engine::log::Capture log;
  fs::permissions(file.path(), fs::perms::others_read | fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(file.load(kLoopback, 7777));
  EXPECT_TRUE(log.contains("other users may read it"));
  std::ofstream(file.path()) << "garrison-rejoin 1\n1 2 zz\n";
  fs::permissions(file.path(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(file.load(1, 2));
  EXPECT_TRUE(log.contains("it does not read back"));
  fs::remove_all(folder);
}

}  // namespace
