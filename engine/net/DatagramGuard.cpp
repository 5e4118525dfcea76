/*
 * Walks a raw ENet datagram command by command and reports the first thing wrong with it, without
 * changing or keeping anything. After the datagram header, each command's fixed size is looked up,
 * its data length is read, and both are checked against the bytes left before moving on. Every
 * length is compared by subtracting from what remains, so large values cannot wrap past a check.
 */
#include "engine/net/DatagramGuard.h"

#include <enet/enet.h>

namespace engine {

namespace {
// The transport's datagrams are big-endian.
std::uint16_t be16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
// Each byte is widened to unsigned first; as a plain int, a top byte of 0x80 or more would shift
// into the sign bit.
std::uint32_t be32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

// Fixed size of each command, header included, before any data it carries.
std::size_t commandSize(unsigned command) {
  switch (command) {
    case ENET_PROTOCOL_COMMAND_ACKNOWLEDGE: return sizeof(ENetProtocolAcknowledge);
    case ENET_PROTOCOL_COMMAND_CONNECT: return sizeof(ENetProtocolConnect);
    case ENET_PROTOCOL_COMMAND_VERIFY_CONNECT: return sizeof(ENetProtocolVerifyConnect);
    case ENET_PROTOCOL_COMMAND_DISCONNECT: return sizeof(ENetProtocolDisconnect);
    case ENET_PROTOCOL_COMMAND_PING: return sizeof(ENetProtocolPing);
    case ENET_PROTOCOL_COMMAND_SEND_RELIABLE: return sizeof(ENetProtocolSendReliable);
    case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE: return sizeof(ENetProtocolSendUnreliable);
    case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT: return sizeof(ENetProtocolSendFragment);
    case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED: return sizeof(ENetProtocolSendUnsequenced);
    case ENET_PROTOCOL_COMMAND_BANDWIDTH_LIMIT: return sizeof(ENetProtocolBandwidthLimit);
    case ENET_PROTOCOL_COMMAND_THROTTLE_CONFIGURE: return sizeof(ENetProtocolThrottleConfigure);
    // Unreliable fragments share the layout of reliable ones, hence the same struct.
    case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT: return sizeof(ENetProtocolSendFragment);
    default: return 0;
  }
}
}  // namespace

// Returns null when the datagram passes, otherwise a string literal the caller must not free.
const char* checkDatagram(const std::uint8_t* data, std::size_t size, const DatagramLimits& limits) {
  if (size < 2) return "shorter than its header";
  const std::uint16_t peerField = be16(data);
  if (peerField & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return "compressed (these programs never compress)";
  // The peer field takes two bytes, and the sent time, when flagged, two more.
  std::size_t at = (peerField & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
  if (size < at) return "shorter than its header";
  if (at == size) return "no commands";
  while (at < size) {
    if (size - at < sizeof(ENetProtocolCommandHeader)) return "a command cut short";
    const std::uint8_t* cmd = data + at;
    // The upper bits of this byte are flags, such as the request for an acknowledgement, and are
    // masked off.
    const unsigned command = cmd[0] & ENET_PROTOCOL_COMMAND_MASK;
    const std::uint8_t channel = cmd[1];
    const std::size_t fixed = commandSize(command);
    if (fixed == 0) return "an unknown command";
    if (size - at < fixed) return "a command cut short";
    std::size_t dataLength = 0;
    switch (command) {
      case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
        // A reliable send has its length right after the 4-byte command header; the other sends
        // have a 2-byte number in between, so theirs is at 6.
        dataLength = be16(cmd + 4);
        break;
      case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
      case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
        dataLength = be16(cmd + 6);
        break;
      case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
      case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT: {
        dataLength = be16(cmd + 6);
        const std::uint32_t fragmentCount = be32(cmd + 8);
        const std::uint32_t fragmentNumber = be32(cmd + 12);
        const std::uint32_t totalLength = be32(cmd + 16);
        const std::uint32_t fragmentOffset = be32(cmd + 20);
        if (dataLength == 0) return "a fragment of zero length";
        if (totalLength > limits.maxPacketSize) return "a fragment of an oversized packet";
        if (fragmentCount == 0 || fragmentCount > ENET_PROTOCOL_MAXIMUM_FRAGMENT_COUNT)
          return "a fragment count out of range";
        // Each fragment carries at least one byte. This also turns away a total of zero, as the
        // count is at least 1 here.
        if (fragmentCount > totalLength) return "more fragments than bytes";
        if (fragmentNumber >= fragmentCount) return "a fragment number past the count";
        if (fragmentOffset >= totalLength) return "a fragment offset past the total";
        // The offset is already below the total, so this cannot wrap: with total 3000 and offset
        // 2800, a length of 300 exceeds the 200 left.
        if (dataLength > totalLength - fragmentOffset) return "a fragment running past the total";
        break;
      }
      default:
        break;
    }
    // Connection commands such as connect use channel 0xFF, so the limit applies only where data
    // follows.
    if (dataLength > 0 && channel >= limits.channels) return "data on a channel that is not open";
    if (dataLength > size - at - fixed) return "data running past the datagram";
    // Advances by at least the command header, so the loop ends; a 6-byte datagram with a 2-byte
    // header and one ping finishes at exactly 6.
    at += fixed + dataLength;
  }
  return nullptr;
}

}  // namespace engine
