// Hostile input: datagrams that would trip the transport's fragment handling, messages that cannot be
// decoded, and a connection that keeps sending garbage. Each is dropped with a rate-limited line, and a
// real client plays on.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include "NetTestUnit.h"
#include "engine/core/Log.h"
#include "engine/net/DatagramGuard.h"
#include "engine/net/NetBuffer.h"

namespace {

using net_test::NetTestUnit;
using net_test::unitOf;
using Bytes = std::vector<std::uint8_t>;

// ---- raw datagrams, big-endian as the transport writes them ----

void be16(Bytes& b, std::uint16_t v) {
  // The high byte goes first and the second cast keeps only the low eight bits, so 0x0FFF is
  // appended as 0F FF.
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
}
void be32(Bytes& b, std::uint32_t v) {
  // Built on be16, so the upper half leads: 0x10000000 is appended as 10 00 00 00.
  be16(b, static_cast<std::uint16_t>(v >> 16));
  be16(b, static_cast<std::uint16_t>(v));
}

// The defaults describe a complete one-byte packet: fragment 0 of 1 at offset 0, total 1. A case
// therefore sets only the fields it needs. dataLength is what the header claims and dataBytes is
// what really follows it; the cases keep the two equal, so that a fragment is never rejected
// merely for missing data.
struct Fragment {
  std::uint16_t dataLength = 1;
  std::uint32_t count = 1, number = 0, total = 1, offset = 0;
  std::size_t dataBytes = 1;
  std::uint8_t command = 8;  // reliable fragment; 12 is the unreliable one
};

// Writes a 26-byte header (10 bytes up to the data length, then four 32-bit fields), followed by
// dataBytes filler bytes. The field order is the wire format, so it must not be rearranged.
Bytes fragmentDatagram(const Fragment& f) {
  Bytes b;
  be16(b, 0x0FFF);  // no peer yet, no sent time
  // The top bit is set over the command number, so 8 goes out as 0x88 and 12 as 0x8C.
  b.push_back(static_cast<std::uint8_t>(f.command | 0x80));
  b.push_back(0);  // channel
  be16(b, 1);      // reliable sequence number
  be16(b, 1);      // start sequence number
  be16(b, f.dataLength);
  be32(b, f.count);
  be32(b, f.number);
  be32(b, f.total);
  be32(b, f.offset);
  b.insert(b.end(), f.dataBytes, 0xAB);
  return b;
}

// An 8-byte header and then dataBytes zeros. Claimed and real length are separate arguments so
// that they can disagree: reliableDatagram(100, 2) promises 100 bytes and carries 2.
Bytes reliableDatagram(std::uint16_t dataLength, std::size_t dataBytes, std::uint8_t channel = 0) {
  Bytes b;
  be16(b, 0x0001);
  b.push_back(6 | 0x80);
  b.push_back(channel);
  be16(b, 1);
  be16(b, dataLength);
  b.insert(b.end(), dataBytes, 0x00);
  return b;
}

// One row serves two tests: the guard called directly, and the same bytes sent through a real
// socket. The reason is compared as exact text, so rewording it in the guard means rewording it
// here.
struct DatagramCase {
  const char* what;
  Bytes bytes;
  const char* reason;  // nullptr: well formed
};

std::vector<DatagramCase> datagramCases() {
  // A count of 2 within a total of 16 is plausible, which leaves the zero length as the only thing
  // wrong.
  Fragment zero;
  zero.dataLength = 0;
  zero.dataBytes = 0;
  zero.count = 2;
  zero.total = 16;
  // 100 fragments cannot share 10 bytes if each must carry at least one.
  Fragment tooMany;
  tooMany.count = 100;
  tooMany.total = 10;
  Fragment offsetOut;
  offsetOut.total = 10;
  offsetOut.offset = 20;
  // Numbers start at 0, so a count of 2 allows 0 and 1. The total of 16 stays above the count, to
  // keep this row apart from the one with too many fragments.
  Fragment numberOut;
  numberOut.count = 2;
  numberOut.number = 5;
  numberOut.total = 16;
  // Offset 3 lies inside the total of 4, but 3 + 2 = 5 runs beyond it. This needs the sum checked,
  // not just the offset.
  Fragment runsPast;
  runsPast.total = 4;
  runsPast.offset = 3;
  runsPast.dataLength = 2;
  runsPast.dataBytes = 2;
  // A total of 268,435,456 bytes, with count, number and offset all in range, so only the size
  // limit can reject it.
  Fragment oversized;
  oversized.total = 0x10000000;
  oversized.count = 2;
  // Copied after zero is filled in, so the two rows differ in the command alone.
  Fragment unreliableZero = zero;
  unreliableZero.command = 12;
  // The first half of an 8-byte packet: fragment 0 of 2, with 0 + 4 bytes inside the total.
  Fragment fine;
  fine.count = 2;
  fine.total = 8;
  fine.dataLength = 4;
  fine.dataBytes = 4;
  return {
      {"zero-length fragment", fragmentDatagram(zero), "a fragment of zero length"},
      {"zero-length unreliable fragment", fragmentDatagram(unreliableZero), "a fragment of zero length"},
      {"fragment count above the total", fragmentDatagram(tooMany), "more fragments than bytes"},
      {"offset outside the total", fragmentDatagram(offsetOut), "a fragment offset past the total"},
      {"number outside the count", fragmentDatagram(numberOut), "a fragment number past the count"},
      {"fragment running past the total", fragmentDatagram(runsPast), "a fragment running past the total"},
      {"oversized total", fragmentDatagram(oversized), "a fragment of an oversized packet"},
      {"cut short", Bytes{0x00}, "shorter than its header"},
      {"unknown command", Bytes{0x00, 0x01, 0x0E, 0x00, 0x00, 0x01}, "an unknown command"},
      {"data past the datagram", reliableDatagram(100, 2), "data running past the datagram"},
      {"data on channel 3", reliableDatagram(2, 2, 3), "data on a channel that is not open"},
      {"compressed", Bytes{0x40, 0x01, 0x05, 0x00, 0x00, 0x01}, "compressed (these programs never compress)"},
      {"a sound fragment", fragmentDatagram(fine), nullptr},
      {"a sound reliable packet", reliableDatagram(4, 4), nullptr},
  };
}

TEST(DatagramGuard, MalformedDatagramsAreNamedAndSoundOnesPass) {
  for (const auto& c : datagramCases()) {
    const char* got = engine::checkDatagram(c.bytes.data(), c.bytes.size(), engine::DatagramLimits{});
    if (!c.reason) {
      // The text after << is evaluated only on failure, when got is not null and can be printed.
      EXPECT_EQ(got, nullptr) << c.what << ": " << got;
    } else {
      ASSERT_NE(got, nullptr) << c.what;
      EXPECT_STREQ(got, c.reason) << c.what;
    }
  }
}

// A host and one joined client, ready before each test body starts. The tests inject messages as
// connection 1, which is this client, and look at the server's copy of its player to see whether
// anything ran.
class HostilePeer : public ::testing::Test {
 protected:
  void SetUp() override {
    auto player = net_test::makeUnitTemplate("templates/test/net_player.json");
    for (engine::World* w : {&pair.server, &pair.client}) {
      auto& net = engine::NetworkSystem::of(*w);
      net.settings().bindAddress = "127.0.0.1";
      net.settings().playerTemplate = player;
      net.registerTemplate(player);
    }
    // Port 0 lets the system pick a free one, so the client can only be given the port after the
    // host has started.
    ASSERT_TRUE(pair.serverNet().startHost(0));
    ASSERT_TRUE(pair.clientNet().startClient("127.0.0.1", pair.serverNet().port()));
    // Being connected is not enough: the player object may arrive later, and the tests use
    // clientUnit() without a null check.
    ASSERT_TRUE(pair.stepUntil([&] { return pair.clientNet().connected() && clientUnit(); }));
  }
  NetTestUnit* clientUnit() {
    for (auto* unit : pair.client.findObjectsOfType<NetTestUnit>())
      if (unit->isLocalPlayer()) return unit;
    return nullptr;
  }
  // Looks the id up through the client's own unit, so it may be called only while that unit
  // exists. A test that ends the connection has to save the id beforehand.
  NetTestUnit* serverCopy() { return unitOf(pair.server, clientUnit()->netId()); }

  net_test::Pair pair;
};

TEST_F(HostilePeer, MalformedDatagramsFromARawSocketAreDroppedWhileTheClientPlaysOn) {
  engine::log::Capture log;
  const int sock = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(pair.serverNet().port());
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int bad = 0;
  for (const auto& c : datagramCases()) {
    // Sound rows are not sent, because the final count expects every datagram from this socket to
    // be dropped.
    if (!c.reason) continue;
    ++bad;
    ASSERT_EQ(::sendto(sock, c.bytes.data(), c.bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
              static_cast<ssize_t>(c.bytes.size()));
  }
  // Called after the bad datagrams have gone out; the move reaching the server shows that they did
  // not stop it from serving its real client.
  clientUnit()->CallCmdMove({2, 0, 2});
  ASSERT_TRUE(pair.stepUntil([&] { return serverCopy()->moves == 1; }));
  ::close(sock);
  // A few more frames let the server read whatever is still waiting in its socket before the drops
  // are counted.
  pair.stepFrames(5);
  EXPECT_EQ(pair.serverNet().datagramsDropped(), static_cast<std::uint64_t>(bad));
  // The expected text stops at the colon because the raw socket's own port is chosen by the
  // system.
  EXPECT_TRUE(log.contains("Dropped a datagram with a fragment of zero length from 127.0.0.1:"));
  // Twelve bad datagrams in one frame: the lines are limited.
  EXPECT_LE(log.count("Dropped a datagram"), 5);
  EXPECT_TRUE(pair.clientNet().connected());
}

// Builds one message: a 16-bit length, a 16-bit type, two packed numbers and the arguments. The
// length counts the whole message, its own two bytes included. Unlike the transport's headers
// above, these fields are little-endian, as the hand-written rows show: 04 00 is a length of 4.
Bytes call(std::uint16_t type, std::uint32_t identifier, std::uint32_t objectId,
           const std::function<void(engine::NetWriter&)>& args = {}) {
  engine::NetWriter w;
  // A placeholder, overwritten at offset 0 once the arguments are in and the size is known.
  w.writeU16(0);
  w.writeU16(type);
  w.writePacked(identifier);
  w.writePacked(objectId);
  // An empty std::function tests false, and calling it would throw, so a message without arguments
  // ends after the object id.
  if (args) args(w);
  w.patchU16(0, static_cast<std::uint16_t>(w.size()));
  return w.bytes();
}

TEST_F(HostilePeer, MessagesThatCannotBeDecodedAreDroppedAndNeverRun) {
  const std::uint32_t id = clientUnit()->netId();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Goes around call(), which would fill in a correct length, so that a row can lie about it.
  auto raw = [](std::initializer_list<std::uint8_t> b) { return Bytes(b); };
  struct Case {
    const char* what;
    Bytes bytes;
    const char* line;
  };
  // The header is four bytes. The first three rows have only two bytes, claim 64 (0x40) where five
  // are present, and claim 2, less than the header itself. The owner state rows put the object id
  // in call()'s identifier slot; the packed zero behind it is then the data that nobody reads.
  const Case cases[] = {
      {"shorter than a header", raw({0x03, 0x00}), "Dropped a message cut short from connection 1"},
      {"length past the packet", raw({0x40, 0x00, 0x05, 0x00, 0x01}), "Dropped a message length that does not fit"},
      {"length below the header", raw({0x02, 0x00, 0x05, 0x00}), "Dropped a message length that does not fit"},
      {"trailing bytes", call(5, net_test::kCmdMove.identifier, id, [](auto& w) { w.writeVector({1, 1, 1}); w.writeU8(0); }),
       "Dropped CmdMove with arguments that cannot be read: trailing bytes after the last field"},
      {"too short", call(5, net_test::kCmdMove.identifier, id, [](auto& w) { w.writeFloat(1); }),
       "Dropped CmdMove with arguments that cannot be read: message too short"},
      {"unknown identifier", call(5, 0x12345678, id), "Dropped a call with unknown identifier 0x12345678"},
      {"unknown object", call(5, net_test::kCmdMove.identifier, 999, [](auto& w) { w.writeVector({1, 1, 1}); }),
       "Dropped CmdMove for unknown object id 999"},
      {"wrong kind", call(5, net_test::kRpcLabel.identifier, id, [](auto& w) { w.writeString("x"); }),
       "Dropped RpcLabel sent as a command"},
      {"remote call from a client", call(2, net_test::kRpcLabel.identifier, id, [](auto& w) { w.writeString("x"); }),
       "Dropped a message that only a server sends"},
      {"not a finite position", call(5, net_test::kCmdMove.identifier, id, [&](auto& w) { w.writeVector({nan, 0, 0}); }),
       "Dropped CmdMove with arguments that cannot be read: float not finite"},
      {"string past the message", call(5, net_test::kCmdSay.identifier, id, [](auto& w) { w.writeU16(50); w.writeU8('a'); }),
       "Dropped CmdSay with arguments that cannot be read: string longer than the message"},
      {"string not UTF-8", call(5, net_test::kCmdSay.identifier, id, [](auto& w) { w.writeU16(2); w.writeU8(0xC3); w.writeU8(0x28); }),
       "Dropped CmdSay with arguments that cannot be read: string not UTF-8"},
      {"a second hello", raw({0x04, 0x00, 0x01, 0x00}), "Dropped a second hello"},
      // An owner state is the object id and what the object's behaviours read (nothing, for this one).
      {"owner state nobody reads", call(9, id, 0), "Dropped an owner state that cannot be read: trailing bytes"},
      {"owner state of an unknown object", call(9, 999, 0), "Dropped an owner state for unknown object id 999"},
      {"unknown message type", raw({0x04, 0x00, 0x63, 0x00}), "Dropped a message that only a server sends"},
  };
  // The counter is compared with a running value, so each row must raise it by exactly one: a
  // message counted twice fails as surely as one let through.
  std::uint64_t dropped = pair.serverNet().messagesDropped();
  for (const auto& c : cases) {
    // A new capture for each row, so a line logged by an earlier row cannot satisfy this one.
    engine::log::Capture log;
    pair.frame();
    // Four steps of 0.3 make 1.2 seconds.
    for (int i = 0; i < 4; ++i) pair.server.frame(0.3);  // a fresh second for the rate limit
    pair.serverNet().deliver(1, c.bytes.data(), c.bytes.size());
    EXPECT_EQ(pair.serverNet().messagesDropped(), ++dropped) << c.what;
    // back() on an empty list is undefined, hence the check before the last line is quoted.
    EXPECT_TRUE(log.contains(c.line)) << c.what << (log.lines().empty() ? "" : ": " + log.lines().back());
  }
  // The row with trailing bytes held a complete vector, so zero moves also shows that the
  // arguments are read to the end before the body may run.
  EXPECT_EQ(serverCopy()->moves, 0);
  EXPECT_TRUE(serverCopy()->said.empty());
  // An index out of range reaches the body, which checks it.
  engine::log::Capture log;
  const Bytes pick = call(5, net_test::kCmdPick.identifier, id, [](auto& w) { w.writeInt(7); });
  pair.serverNet().deliver(1, pick.data(), pick.size());
  EXPECT_TRUE(log.contains("CmdPick: no unit 7"));
  EXPECT_TRUE(serverCopy()->picked.empty());
  EXPECT_TRUE(pair.clientNet().connected());
}

// Time makes the difference from the test before: there the bad messages came over a second apart
// and the connection survived, here 25 come with no frame between them.
TEST_F(HostilePeer, AConnectionThatKeepsSendingGarbageIsDropped) {
  engine::log::Capture log;
  // Saved now, since the client's unit cannot be relied on once the connection has been dropped.
  const std::uint32_t id = clientUnit()->netId();
  const Bytes garbage = call(5, 0xDEADBEEF, id);
  for (int i = 0; i < 25; ++i) pair.serverNet().deliver(1, garbage.data(), garbage.size());
  EXPECT_TRUE(log.contains("Dropped connection 1: it keeps sending malformed messages"));
  EXPECT_LE(log.count("Dropped a call with unknown identifier"), 5) << "the lines are rate-limited";
  ASSERT_TRUE(pair.stepUntil([&] { return !pair.clientNet().active(); }));
  EXPECT_EQ(unitOf(pair.server, id), nullptr) << "its player left with it";
  for (int i = 0; i < 4; ++i) pair.server.frame(0.3);
  // Sent as connection 0, the host's own, because connection 1 is gone. With 1.2 seconds passed,
  // the next bad message is what brings out the summary of the lines held back.
  pair.serverNet().deliver(0, garbage.data(), garbage.size());
  EXPECT_TRUE(log.contains("more network lines were left out"));
}

}  // namespace
