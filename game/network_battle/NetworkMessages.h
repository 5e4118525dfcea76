#pragma once
// Every message of the two-player battle, byte for byte. Both programs of a match must agree on all of
// it: identifiers, argument order and encodings.
//
// A message as the game writes it (all integers little-endian):
//   length      16-bit   written as 0; the platform fills in the whole message's length
//   type        16-bit   5 = network command, 2 = remote call
//   identifier  packed   the message's identifier (below)
//   object id   packed   the networked object that sends and receives it
//   arguments            in table order
// Every message goes on channel 0.
//
// Packed unsigned 32-bit integer: seven bits per byte, lowest first, the top bit set on every byte but
// the last. 0…127 → 1 byte, 128…16383 → 2, 16384…2097151 → 3, 2097152…268435455 → 4, more → 5 (the last
// byte holds the top four bits). Examples: 0 → 00; 127 → 7F; 128 → 80 01; 16383 → FF 7F;
// 16384 → 80 80 01; 4294967295 → FF FF FF FF 0F. Only the shortest form is accepted.
//
// Argument encodings: float = 32-bit IEEE; vector = x, y, z floats; rotation = x, y, z, w floats;
// colour = r, g, b, a floats; int = the packed form of its 32-bit pattern (-1 → FF FF FF FF 0F);
// bool = one byte, 1 or 0; string = 16-bit byte count, then UTF-8; object reference and object id = the
// object's id, packed (0 for none).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace game {

enum class MessageKind : std::uint8_t { Command, RemoteCall };

/// The 16-bit message type of each kind.
inline constexpr std::uint16_t kCommandMessageType = 5;
inline constexpr std::uint16_t kRemoteCallMessageType = 2;
inline constexpr std::uint8_t kMessageChannel = 0;

enum class ArgType : std::uint8_t { Float, Vector, Rotation, Colour, Int, Bool, String, ObjectRef, ObjectId };

struct MessageArg {
  std::string_view name;
  ArgType type;
};

struct MessageEntry {
  std::string_view name;
  MessageKind kind;
  std::uint32_t identifier;
  std::string_view className;
  std::array<MessageArg, 5> args;
  std::size_t argCount;
};

namespace msg {
using enum ArgType;
using enum MessageKind;
inline constexpr MessageEntry CmdSpawnUnit{
    "CmdSpawnUnit", Command, 0xA546AAA9, "CharacterManagerMultiplayer", {{{"position", Vector}, {"unit", Int}}}, 2};
inline constexpr MessageEntry CmdEnemyUnitKilled{"CmdEnemyUnitKilled", Command, 0x93460C53,
                                                "CharacterManagerMultiplayer",
                                                {{{"tag", String}, {"unitType", String}}}, 2};
inline constexpr MessageEntry CmdSpawnExplosion{
    "CmdSpawnExplosion", Command, 0x24325110, "CharacterManagerMultiplayer", {{{"position", Vector}}}, 1};
inline constexpr MessageEntry RpcAddTags{"RpcAddTags", RemoteCall, 0xF92BC14E, "CharacterManagerMultiplayer",
                                        {{{"newTroop", ObjectRef},
                                          {"tag", String},
                                          {"attackTag", String},
                                          {"attackCastleTag", String},
                                          {"color", Colour}}},
                                        5};
inline constexpr MessageEntry RpcEnemyUnitKilled{"RpcEnemyUnitKilled", RemoteCall, 0x483D01BD,
                                                "CharacterManagerMultiplayer",
                                                {{{"tag", String}, {"unitType", String}}}, 2};
inline constexpr MessageEntry CmdGoToClickedPosition{"CmdGoToClickedPosition", Command, 0xFEBF2BDC,
                                                    "CharacterMultiplayer", {{{"position", Vector}}}, 1};
inline constexpr MessageEntry RpcSetClosestCastle{"RpcSetClosestCastle", RemoteCall, 0x787C6036,
                                                 "CharacterMultiplayer",
                                                 {{{"attackPosition", Vector}, {"castleId", Int}}}, 2};
inline constexpr MessageEntry RpcSetCurrentTarget{"RpcSetCurrentTarget", RemoteCall, 0x9DBBB3EF,
                                                 "CharacterMultiplayer", {{{"netID", ObjectId}}}, 1};
inline constexpr MessageEntry RpcChangeDestination{"RpcChangeDestination", RemoteCall, 0x1A010E57,
                                                  "CharacterMultiplayer", {{{"newDestination", Int}}}, 1};
inline constexpr MessageEntry RpcSetAnimation{"RpcSetAnimation", RemoteCall, 0x8401FD89, "CharacterMultiplayer",
                                             {{{"animation", String}, {"state", Bool}}}, 2};
inline constexpr MessageEntry RpcResumeAgent{"RpcResumeAgent", RemoteCall, 0xDFFD49B1, "CharacterMultiplayer", {}, 0};
inline constexpr MessageEntry CmdShoot{"CmdShoot", Command, 0xBA843668, "ArcherMultiplayer",
                                      {{{"rotation", Rotation}}}, 1};
inline constexpr MessageEntry RpcAssignArrow{"RpcAssignArrow", RemoteCall, 0x6305924D, "ArcherMultiplayer",
                                            {{{"arrow", ObjectRef}}}, 1};
inline constexpr MessageEntry RpcEndBattle{"RpcEndBattle", RemoteCall, 0x89BFD7BE, "GameManagerMultiplayer",
                                          {{{"player1Castle", Float},
                                            {"player2Castle", Float},
                                            {"duration", Float},
                                            {"player1kills", Int},
                                            {"player2kills", Int}}},
                                          5};
}  // namespace msg

/// Every message, in the order of the table above.
inline constexpr std::array<const MessageEntry*, 14> kMessages{
    &msg::CmdSpawnUnit,        &msg::CmdEnemyUnitKilled,   &msg::CmdSpawnExplosion,    &msg::RpcAddTags,
    &msg::RpcEnemyUnitKilled,  &msg::CmdGoToClickedPosition, &msg::RpcSetClosestCastle, &msg::RpcSetCurrentTarget,
    &msg::RpcChangeDestination, &msg::RpcSetAnimation,     &msg::RpcResumeAgent,       &msg::CmdShoot,
    &msg::RpcAssignArrow,      &msg::RpcEndBattle};

/// The networked classes, each registered with the compatibility check with this many channels.
inline constexpr std::array<std::string_view, 4> kNetworkedClasses{
    "CharacterManagerMultiplayer", "CharacterMultiplayer", "ArcherMultiplayer", "GameManagerMultiplayer"};
inline constexpr int kNetworkedClassChannels = 0;

/// The replicated values of CharacterMultiplayer, in serialisation order, with their dirty bits.
struct ReplicatedProperty {
  std::string_view name;
  ArgType type;
  std::uint32_t dirtyBit;
};
inline constexpr std::array<ReplicatedProperty, 3> kCharacterMultiplayerProperties{{
    {"clickedPosition", ArgType::Vector, 1},
    {"currentTargetPosition", ArgType::Vector, 2},
    {"goingToClickedPos", ArgType::Bool, 4},
}};

}  // namespace game
