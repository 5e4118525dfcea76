// The bytes of the battle's messages and of the soldier's replicated state, against vectors written by
// hand from the message table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/net/NetBuffer.h"
#include "game/network_battle/NetworkCalls.h"
#include "game/network_battle/NetworkMessages.h"
#include "game/network_battle/SoldierSyncVars.h"

namespace {

using engine::NetReader;
using engine::NetWriter;
using game::NetArg;
using game::NetObjectRef;

// Checks the battle's wire format in both directions: a value is written and compared with bytes
// spelled out by hand, then read back from those bytes and compared with the original. This helper
// turns the spelled-out text, pairs of hex digits parted by spaces, into bytes, and an empty text
// gives no bytes. The tests go from single packed integers to whole messages and then to the
// soldier's state. Others feed damaged bytes to the reader, which must report failure through ok()
// or its result.
std::vector<std::uint8_t> hex(const std::string& text) {
  std::vector<std::uint8_t> out;
  std::istringstream in(text);
  std::string byte;
  while (in >> byte) out.push_back(static_cast<std::uint8_t>(std::stoul(byte, nullptr, 16)));
  return out;
}

struct PackedCase {
  std::uint32_t value;
  const char* bytes;
};

TEST(WireFormat, PackedIntegersTakeOneToFiveBytes) {
  // Each byte carries seven bits, lowest first, and its top bit says that more follow. So 127 fits
  // in 7F, while 128 has seven zero bits and then a 1, giving 80 01. The cases sit on both sides
  // of the places where a byte is added.
  const PackedCase cases[] = {
      {0, "00"},          {127, "7F"},          {128, "80 01"},
      {16383, "FF 7F"},   {16384, "80 80 01"},  {4294967295u, "FF FF FF FF 0F"},
  };
  for (const auto& c : cases) {
    NetWriter w;
    w.writePacked(c.value);
    EXPECT_EQ(w.bytes(), hex(c.bytes)) << c.value;
    NetReader r(w.bytes());
    EXPECT_EQ(r.readPacked(), c.value);
    // finish() also checks that nothing is left over, so a reader that stops a byte early fails
    // here.
    EXPECT_TRUE(r.finish());
  }
}

TEST(WireFormat, NegativeIntTravelsAsItsBitPattern) {
  // -1 has all 32 bits set and gives the same bytes as 4294967295. The smallest int has only bit
  // 31 set, which lands in the fifth byte as 08; it is written as a subtraction because 2147483648
  // does not fit in an int.
  const std::pair<std::int32_t, const char*> cases[] = {{-1, "FF FF FF FF 0F"}, {-2147483647 - 1, "80 80 80 80 08"}};
  for (const auto& [value, bytes] : cases) {
    NetWriter w;
    w.writeInt(value);
    EXPECT_EQ(w.bytes(), hex(bytes));
    NetReader r(w.bytes());
    EXPECT_EQ(r.readInt(), value);
    EXPECT_TRUE(r.finish());
  }
}

TEST(WireFormat, MalformedPackedIntegersAreRefused) {
  // In order: a byte that promises another and ends, zero written longer than needed, a fifth byte
  // with a bit beyond the 32nd, a sixth byte, and no input at all.
  for (const char* bytes : {"80", "80 00", "FF FF FF FF 1F", "FF FF FF FF FF 01", ""}) {
    const auto data = hex(bytes);
    NetReader r(data);
    // A failed read gives 0, which is also a valid value, so only ok() tells the two apart.
    EXPECT_EQ(r.readPacked(), 0u);
    EXPECT_FALSE(r.ok()) << bytes;
  }
}

struct MessageCase {
  // Held as a reference so that the entry's address can be compared with its place in the table.
  const game::MessageEntry& entry;
  std::uint32_t objectId;
  std::vector<NetArg> args;
  std::string bytes;
};

// Floats: 1 = 00 00 80 3F, 2 = 00 00 00 40, 0.5 = 00 00 00 3F, -1 = 00 00 80 BF, 3 = 00 00 40 40,
// 250.5 = 00 80 7A 43, 83.44 = 48 E1 A6 42. Strings: "Player 1 unit" = 0D 00 50 6C 61 79 65 72 20 31 20 75 6E 69 74.
TEST(WireFormat, EveryMessageHasTheBytesOfTheTable) {
  using namespace game::msg;
  const std::string p1unit = "0D 00 50 6C 61 79 65 72 20 31 20 75 6E 69 74";
  const std::string p2unit = "0D 00 50 6C 61 79 65 72 20 32 20 75 6E 69 74";
  const std::string knight = "06 00 4B 6E 69 67 68 74";
  const std::string p1castle = "0F 00 50 6C 61 79 65 72 20 31 20 63 61 73 74 6C 65";
  // Each vector is two length bytes still at zero, two bytes of type (5 for a command, 2 for an
  // RPC), the packed identifier, the packed object id and the arguments. An id of 300 is 2 * 128 +
  // 44 and travels as AC 02. A rotation is built with w first but written with w last, and a
  // colour is four floats.
  const std::vector<MessageCase> cases = {
      {CmdSpawnUnit, 7, {glm::vec3(1, 2, 0.5f), 3}, "00 00 05 00 A9 D5 9A AA 0A 07 00 00 80 3F 00 00 00 40 00 00 00 3F 03"},
      {CmdEnemyUnitKilled, 7, {std::string("Player 1 unit"), std::string("Knight")},
       ("00 00 05 00 D3 98 98 9A 09 07 " + p1unit + " " + knight)},
      {CmdSpawnExplosion, 7, {glm::vec3(0, 0, -1)}, "00 00 05 00 90 A2 C9 A1 02 07 00 00 00 00 00 00 00 00 00 00 80 BF"},
      {RpcAddTags, 7,
       {NetObjectRef{12}, std::string("Player 2 unit"), std::string("Player 1 unit"), std::string("Player 1 castle"),
        engine::Color(0, 0, 1, 1)},
       ("00 00 02 00 CE 82 AF C9 0F 07 0C " + p2unit + " " + p1unit + " " + p1castle +
        " 00 00 00 00 00 00 00 00 00 00 80 3F 00 00 80 3F")},
      {RpcEnemyUnitKilled, 7, {std::string("Player 1 unit"), std::string("Knight")},
       ("00 00 02 00 BD 83 F4 C1 04 07 " + p1unit + " " + knight)},
      {CmdGoToClickedPosition, 7, {glm::vec3(3, 0, -1)}, "00 00 05 00 DC D7 FC F5 0F 07 00 00 40 40 00 00 00 00 00 00 80 BF"},
      {RpcSetClosestCastle, 7, {glm::vec3(0.5f, 0, 2), 2}, "00 00 02 00 B6 C0 F1 C3 07 07 00 00 00 3F 00 00 00 00 00 00 00 40 02"},
      {RpcSetCurrentTarget, 7, {NetObjectRef{300}}, "00 00 02 00 EF E7 EE ED 09 07 AC 02"},
      {RpcChangeDestination, 7, {0}, "00 00 02 00 D7 9C 84 D0 01 07 00"},
      {RpcSetAnimation, 7, {std::string("Attacking"), false}, "00 00 02 00 89 FB 87 A0 08 07 09 00 41 74 74 61 63 6B 69 6E 67 00"},
      {RpcResumeAgent, 300, {}, "00 00 02 00 B1 93 F5 FF 0D AC 02"},
      {CmdShoot, 7, {glm::quat(1, 0, 0, 0)}, "00 00 05 00 E8 EC 90 D4 0B 07 00 00 00 00 00 00 00 00 00 00 00 00 00 00 80 3F"},
      {RpcAssignArrow, 7, {NetObjectRef{0}}, "00 00 02 00 CD A4 96 98 06 07 00"},
      {RpcEndBattle, 7, {0.0f, 250.5f, 83.44f, 7, 3}, "00 00 02 00 BE AF FF CD 08 07 00 00 00 00 00 80 7A 43 48 E1 A6 42 07 03"},
  };
  // The loop indexes both lists together, so it must not start if they differ in length. A message
  // added to the table without a vector stops here.
  ASSERT_EQ(cases.size(), game::kMessages.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(&c.entry, game::kMessages[i]) << "the table's order";
    NetWriter w;
    game::writeMessage(w, c.entry, c.objectId, c.args);
    EXPECT_EQ(w.bytes(), hex(c.bytes)) << c.entry.name;

    NetReader r(w.bytes());
    // The header has to be read off first, in this order, because readArguments expects to stand
    // at the first argument.
    EXPECT_EQ(r.readU16(), 0);
    EXPECT_EQ(r.readU16(), c.entry.kind == game::MessageKind::Command ? 5 : 2);
    EXPECT_EQ(r.readPacked(), c.entry.identifier);
    EXPECT_EQ(r.readPacked(), c.objectId);
    auto back = game::readArguments(r, c.entry);
    ASSERT_TRUE(back) << c.entry.name << ": " << r.error();
    EXPECT_EQ(*back, c.args) << c.entry.name;
  }
}

TEST(WireFormat, ArgumentsThatDoNotMatchTheTableAreNotWritten) {
  NetWriter w;
  // The entry takes a vector and an integer. First the integer is missing, then a float stands in
  // its place; both must throw and not send something the other side would misread.
  EXPECT_THROW(game::writeMessage(w, game::msg::CmdSpawnUnit, 1, {glm::vec3(0)}), std::invalid_argument);
  EXPECT_THROW(game::writeMessage(w, game::msg::CmdSpawnUnit, 1, {glm::vec3(0), 1.0f}), std::invalid_argument);
}

TEST(SoldierState, OneDirtyVectorIsTheMaskAndTwelveBytes) {
  game::SoldierSyncVars vars;
  vars.currentTargetPosition = {1, 2, 0.5f};
  NetWriter w;
  // The mask names the one changed field and comes first: 1 byte and three floats of 4 bytes make
  // 13.
  vars.write(w, game::SoldierSyncVars::kCurrentTargetPositionBit, false);
  EXPECT_EQ(w.bytes(), hex("02 00 00 80 3F 00 00 00 40 00 00 00 3F"));

  game::SoldierSyncVars copy;
  NetReader r(w.bytes());
  ASSERT_TRUE(copy.read(r, false));
  EXPECT_TRUE(r.finish());
  EXPECT_EQ(copy.currentTargetPosition, vars.currentTargetPosition);
  // A field whose bit is not in the mask keeps the value it had.
  EXPECT_EQ(copy.clickedPosition, glm::vec3(0));
}

TEST(SoldierState, FullStateHasNoMaskAndNothingDirtyIsTheMaskAlone) {
  game::SoldierSyncVars vars;
  vars.clickedPosition = {3, 0, -1};
  vars.currentTargetPosition = {0.5f, 0, 2};
  vars.goingToClickedPos = true;
  NetWriter full;
  // For the full state the mask argument plays no part: 0 is passed and still all fields are
  // written, two vectors and a bool in 25 bytes. The reader must be given the same flag, or it
  // would take the first byte for a mask.
  vars.write(full, 0, true);
  EXPECT_EQ(full.bytes(), hex("00 00 40 40 00 00 00 00 00 00 80 BF 00 00 00 3F 00 00 00 00 00 00 00 40 01"));
  game::SoldierSyncVars copy;
  NetReader r(full.bytes());
  ASSERT_TRUE(copy.read(r, true));
  EXPECT_TRUE(r.finish());
  EXPECT_EQ(copy.clickedPosition, vars.clickedPosition);
  EXPECT_TRUE(copy.goingToClickedPos);

  NetWriter none;
  vars.write(none, 0, false);
  EXPECT_EQ(none.bytes(), hex("00"));
}

TEST(SoldierState, AnUnreadableUpdateChangesNothing) {
  game::SoldierSyncVars vars;
  vars.clickedPosition = {1, 1, 1};
  // A mask bit that no field has, a vector cut off after its first float, a bool of 2, and a
  // vector whose first float is not a number.
  for (const char* bytes : {"08", "01 00 00 80 3F", "04 02", "01 00 00 C0 7F 00 00 00 00 00 00 00 00"}) {
    game::SoldierSyncVars copy = vars;
    const auto data = hex(bytes);
    NetReader r(data);
    EXPECT_FALSE(copy.read(r, false)) << bytes;
    // A refused update must not be applied in part, so the old position has to survive even when
    // some of the new one was readable.
    EXPECT_EQ(copy.clickedPosition, vars.clickedPosition) << bytes;
    EXPECT_FALSE(copy.goingToClickedPos);
  }
}

struct BadArgs {
  const char* what;
  const game::MessageEntry& entry;
  const char* args;
};

TEST(WireFormat, ArgumentsThatCannotBeReadAreRefused) {
  using namespace game::msg;
  // Only arguments are given, without a header. The long string claims 9 bytes where 4 follow. C3
  // opens a two-byte character that 28 cannot complete, and C0 AF spells a slash in two bytes
  // where one is enough. For the trailing case, 01 is the whole argument and 00 is left over.
  const BadArgs cases[] = {
      {"too short", CmdGoToClickedPosition, "00 00 40 40 00 00"},
      {"trailing bytes", RpcChangeDestination, "01 00"},
      {"not a number", CmdGoToClickedPosition, "00 00 C0 7F 00 00 00 00 00 00 00 00"},
      {"infinite", RpcEndBattle, "00 00 80 7F 00 00 00 00 00 00 00 00 00 00"},
      {"string longer than the message", RpcSetAnimation, "09 00 41 74 74 00"},
      {"string not UTF-8", RpcSetAnimation, "02 00 C3 28 00"},
      {"overlong UTF-8", RpcSetAnimation, "02 00 C0 AF 00"},
      {"bool neither 0 nor 1", RpcSetAnimation, "01 00 41 02"},
  };
  for (const auto& c : cases) {
    const auto data = hex(c.args);
    NetReader r(data);
    EXPECT_FALSE(game::readArguments(r, c.entry)) << c.what;
    EXPECT_FALSE(r.ok()) << c.what;
  }
}

TEST(WireFormat, StringsKeepUtf8AndTheirByteCount) {
  NetWriter w;
  w.writeString("胜利");
  // The length counts bytes and not characters: two characters of three bytes each give 06 00.
  EXPECT_EQ(w.bytes(), hex("06 00 E8 83 9C E5 88 A9"));
  NetReader r(w.bytes());
  EXPECT_EQ(r.readString(), "胜利");
  EXPECT_TRUE(r.finish());
}

}  // namespace
