// The connection screen: the roles its buttons start, rooms announced and heard on loopback, the scene
// changes, and the command line's way past it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include "NetTestUnit.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/net/ConnectionScreen.h"
#include "engine/net/NetLaunch.h"
#include "engine/net/NetworkManager.h"
#include "support/CommandRun.h"

namespace {

// The fixture macro has to be a string literal, since it is joined to the folder name at compile
// time.
engine::WorldConfig fixtureConfig() {
  engine::WorldConfig config;
  config.assetsDir = GARRISON_TEST_FIXTURES "/network";
  return config;
}

// A world in the fixture's demo scene, its discovery on a port of the test's own.
struct Lobby {
  // Lobbies that should hear each other take the same discovery port; the tests use different
  // numbers so that one test's rooms do not show up in another. Network port 0 leaves the match
  // port to the system.
  engine::World world{fixtureConfig()};
  explicit Lobby(int discoveryPort) {
    world.scenes().loadBuildList();
    world.scenes().loadNow("Multiplayer demo");
    screen().discoveryPort = discoveryPort;
    manager().networkPort = 0;
  }
  // Looked up on every call because loading a scene replaces the component. The demo scene must be
  // the active one, as the result is dereferenced directly.
  engine::ConnectionScreen& screen() { return *world.findObjectOfType<engine::ConnectionScreen>(); }
  engine::NetworkManager& manager() { return *world.findObjectOfType<engine::NetworkManager>(); }
  engine::NetworkSystem& net() { return engine::NetworkSystem::of(world); }
};

// Both worlds advance in turn by a thirtieth of a second, so messages sent by one can be read by
// the other while the test stays on a single thread.
void stepBoth(Lobby& a, Lobby& b, int frames) {
  for (int i = 0; i < frames; ++i) {
    a.world.frame(1.0 / 30.0);
    b.world.frame(1.0 / 30.0);
  }
}

TEST(ConnectionScreen, ARoomIsHeardOnTheNetworkJoinedAndForgottenWhenItStops) {
  Lobby host(47921), guest(47921);
  stepBoth(host, guest, 1);
  host.screen().createRoom();
  ASSERT_TRUE(host.net().isServer());
  // Gives the announcement up to 60 frames, two seconds of game time, and stops as soon as the
  // guest lists a room.
  for (int i = 0; i < 60 && guest.screen().rooms().empty(); ++i) stepBoth(host, guest, 1);
  const auto rooms = guest.screen().rooms();
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_EQ(rooms[0].name, "Garrison match");
  EXPECT_EQ(rooms[0].address, "127.0.0.1");
  // The host's port was chosen by the system, so the guest can only know it from the announcement.
  EXPECT_EQ(rooms[0].port, host.net().port());

  guest.screen().joinRoom(rooms[0]);
  for (int i = 0; i < 120 && !guest.net().connected(); ++i) stepBoth(host, guest, 1);
  EXPECT_TRUE(guest.net().connected());
  // Two, because the host's own local player counts as a connection beside the guest.
  EXPECT_EQ(host.net().readyConnectionCount(), 2);

  host.screen().stop();
  stepBoth(host, guest, 100);  // past the room timeout, in real seconds of the frames
  EXPECT_TRUE(guest.screen().rooms().empty());
  EXPECT_FALSE(guest.net().connected());
}

TEST(ConnectionScreen, TheAddressToJoinIsTyped) {
  Lobby lobby(47951);
  lobby.manager().networkAddress = "10.0.0.7";
  lobby.screen().editAddress(true);
  // Each press takes two frames, one with the key down and one with it up. Without the release,
  // eight backspaces in a row would look like one key being held.
  auto press = [&](const char* key) {
    lobby.world.input().beginFrame(1.0f / 30.0f);
    lobby.world.input().key(key, true);
    lobby.world.frame(1.0 / 30.0);
    lobby.world.input().beginFrame(1.0f / 30.0f);
    lobby.world.input().key(key, false);
    lobby.world.frame(1.0 / 30.0);
  };
  for (int i = 0; i < 8; ++i) press("backspace");
  // The 5 after return must not arrive in the address; it shows that the field has stopped
  // listening.
  for (const char* key : {"1", "2", "7", "period", "0", "period", "0", "period", "1", "return", "5"}) press(key);
  EXPECT_EQ(lobby.manager().networkAddress, "127.0.0.1") << "typing ends at return";
  EXPECT_FALSE(lobby.screen().editingAddress());
}

TEST(ConnectionScreen, MalformedAnnouncementsAreIgnored) {
  std::string name;
  std::uint16_t port = 0;
  // The untouched packet is decoded first. Each variant below differs from a valid one in a single
  // respect, so its rejection can be put down to that change alone.
  const auto good = engine::RoomDiscovery::encode("Room", 7777);
  ASSERT_TRUE(engine::RoomDiscovery::decode(good.data(), good.size(), name, port));
  EXPECT_EQ(name, "Room");
  EXPECT_EQ(port, 7777);
  auto longer = good;
  longer.push_back(0);
  auto badMagic = good;
  badMagic[0] = 'X';
  auto noPort = engine::RoomDiscovery::encode("Room", 0);
  auto cut = std::vector<std::uint8_t>(good.begin(), good.end() - 2);
  // In order: one byte too many, a wrong first byte, port 0, and two bytes missing from the end.
  for (const auto& bad : {longer, badMagic, noPort, cut})
    EXPECT_FALSE(engine::RoomDiscovery::decode(bad.data(), bad.size(), name, port));
}

TEST(ConnectionScreen, ButtonsStartTheRolesAndStopEndsThem) {
  Lobby lobby(47931);
  // Runs the roles one after another in the same lobby, so each stop has to leave it ready for the
  // next start.
  lobby.screen().serverOnly();
  EXPECT_EQ(lobby.net().role(), engine::NetRole::Server);
  EXPECT_EQ(lobby.world.findObjectsOfType<engine::NetworkIdentity>().size(), 0u) << "a server has no player of its own";
  lobby.screen().stop();
  EXPECT_FALSE(lobby.net().active());
  lobby.screen().host();
  EXPECT_EQ(lobby.net().role(), engine::NetRole::Host);
  auto players = lobby.world.findObjectsOfType<engine::NetworkIdentity>();
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0]->transform().position(), glm::vec3(-10, 0, 0)) << "the first start position of the scene";
  EXPECT_TRUE(players[0]->isLocalPlayer());
  // Stopping ends the match's objects, so hosting again starts clean.
  lobby.screen().stop();
  // The objects are gone only after a frame has passed, so the check for an empty match has to
  // wait for one.
  lobby.world.frame(1.0 / 30.0);
  EXPECT_TRUE(lobby.world.findObjectsOfType<engine::NetworkIdentity>().empty());
  // Exactly one player again: a leftover from the first match would make it two.
  lobby.screen().host();
  EXPECT_EQ(lobby.world.findObjectsOfType<engine::NetworkIdentity>().size(), 1u);
}

TEST(ConnectionScreen, ReloadAndLevelSelectionLeaveTheMatch) {
  Lobby lobby(47941);
  lobby.screen().host();
  lobby.screen().loadLevelSelect();
  // The scene change asked for by the screen takes effect during the next frame, and leaving the
  // scene must also end the hosting.
  lobby.world.frame(1.0 / 30.0);
  EXPECT_EQ(lobby.world.scenes().activeScene().name, "levelselect");
  EXPECT_FALSE(lobby.net().active());

  lobby.world.scenes().loadNow("Multiplayer demo");
  // The freshly loaded scene brings a new manager with its own settings, so the port has to be set
  // to 0 again before hosting.
  lobby.world.findObjectOfType<engine::NetworkManager>()->networkPort = 0;
  lobby.world.findObjectOfType<engine::ConnectionScreen>()->host();
  EXPECT_TRUE(lobby.net().active());
  lobby.world.findObjectOfType<engine::ConnectionScreen>()->reloadDemo();
  lobby.world.frame(1.0 / 30.0);
  EXPECT_EQ(lobby.world.scenes().activeScene().name, "Multiplayer demo");
  EXPECT_FALSE(lobby.net().active());
  EXPECT_TRUE(lobby.world.findObjectOfType<engine::ConnectionScreen>()->showGUI);
}

TEST(CommandLine, JoinTakesAnAddressAndAnOptionalPort) {
  struct Case {
    const char* text;
    const char* address;
    int port;
  };
  // A port of -1 means that none was given, which leaves the choice to whoever uses the launch
  // settings.
  for (const Case& c : {Case{"127.0.0.1", "127.0.0.1", -1}, Case{"127.0.0.1:7777", "127.0.0.1", 7777},
                        Case{"localhost:9", "localhost", 9}}) {
    std::string error;
    auto launch = engine::parseJoinTarget(c.text, error);
    ASSERT_TRUE(launch) << c.text << ": " << error;
    EXPECT_EQ(launch->address, c.address);
    EXPECT_EQ(launch->port, c.port);
    EXPECT_EQ(launch->role, engine::NetRole::Client);
  }
  // The cases cover an empty text, a missing host, a missing port, both ends just outside 1 to
  // 65535, trailing letters and a second colon. Each must also leave a message for the user.
  for (const char* bad : {"", ":7777", "host:", "host:0", "host:65536", "host:7x", "a:b:7"}) {
    std::string error;
    EXPECT_FALSE(engine::parseJoinTarget(bad, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

// The arguments go to the shell as they are, so values with spaces need their own quotes. Error
// output is merged in, which lets the tests search one string for log lines and messages alike.
std::pair<int, std::string> runGarrison(const std::string& args) {
  const std::string command = std::string(GARRISON_EXECUTABLE) + " --assets " GARRISON_TEST_FIXTURES "/network " +
                              args + " 2>&1";
  auto run = test_support::runCommand(command);
  return {run.exitCode, std::move(run.output)};
}

TEST(CommandLine, TheRoleFlagsSkipTheConnectionScreen) {
  // Three frames are enough to see the role being started, and the process id keeps the data
  // folder apart from other runs.
  const std::string base = "--headless --scene \"Multiplayer demo\" --frames 3 --data-dir /tmp/garrison-net-cli-" +
                           std::to_string(::getpid());
  auto [code, out] = runGarrison(base + " --server --port 0");
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("Server listening on port"), std::string::npos) << out;
  // Nothing has to answer on this port: the run is expected to end normally after its three
  // frames, having only begun to connect.
  std::tie(code, out) = runGarrison(base + " --join 127.0.0.1:9");
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("Connecting to 127.0.0.1:9"), std::string::npos) << out;
  // A target that cannot be parsed ends with code 2 and a message, unlike a connection that merely
  // finds no one.
  std::tie(code, out) = runGarrison(base + " --join 127.0.0.1:http");
  EXPECT_EQ(code, 2) << out;
  EXPECT_NE(out.find("the port must be a number from 1 to 65535"), std::string::npos) << out;
  // The two roles exclude each other; the test asks only for a failure, not for a particular code.
  std::tie(code, out) = runGarrison(base + " --host --server");
  EXPECT_NE(code, 0) << out;
}

}  // namespace

namespace {

// The match logic hides the screen once both players are in; a lost player brings it back on both
// programs (the host's with its countdown and Stop, the dropped one's while it tries to come back) until
// the match goes on.
TEST(ConnectionScreen, ComesBackWhileADroppedPlayerIsAwaitedAndGoesWhenItIsBack) {
  Lobby host(47925), guest(47925);
  // The limits are in milliseconds. They are shortened so that the host gives up on a silent peer
  // within about a second.
  host.net().settings().peerTimeoutMinimum = 500;
  host.net().settings().peerTimeoutMaximum = 1000;
  stepBoth(host, guest, 1);
  ASSERT_TRUE(host.manager().startHost());
  // The guest is told the port directly, so this test does not depend on hearing an announcement.
  guest.manager().networkPort = host.net().port();
  ASSERT_TRUE(guest.manager().startClient());
  for (int i = 0; i < 120 && !guest.net().connected(); ++i) stepBoth(host, guest, 1);
  ASSERT_TRUE(guest.net().connected());
  // Done by hand here in place of the match logic, so that the screen showing up again later can
  // only come from the lost connection.
  host.screen().showGUI = guest.screen().showGUI = false;

  // The host gets no goodbye and can notice the loss only through its timeout, while the guest
  // knows at once and shows its screen on the next frame.
  guest.net().dropConnectionSilently();
  guest.world.frame(1.0 / 30.0);
  EXPECT_TRUE(guest.screen().showGUI);
  // Only the host is stepped, so the guest cannot reconnect before it has been counted as away.
  // The timeout runs on real time, hence the sleep: 3000 rounds of at least a millisecond give
  // three seconds or more, against a limit of one.
  for (int i = 0; i < 3000 && host.net().awayCount() == 0; ++i) {
    host.world.frame(1.0 / 30.0);
    usleep(1000);
  }
  ASSERT_EQ(host.net().awayCount(), 1);
  host.world.frame(1.0 / 30.0);
  EXPECT_TRUE(host.screen().showGUI);
  EXPECT_NE(host.net().statusText().find("waiting for it to come back ("), std::string::npos) << host.net().statusText();

  // Now both run again and the guest reconnects by itself. Waiting for the away count as well
  // makes sure the host has matched it to the missing player.
  for (int i = 0; i < 300 && !(guest.net().connected() && host.net().awayCount() == 0); ++i) stepBoth(host, guest, 1);
  ASSERT_TRUE(guest.net().connected());
  // One more frame lets both screens react to the restored match before they are checked.
  stepBoth(host, guest, 1);
  EXPECT_FALSE(host.screen().showGUI);
  EXPECT_FALSE(guest.screen().showGUI);
}

}  // namespace
