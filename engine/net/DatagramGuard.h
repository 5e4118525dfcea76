#pragma once
// The first look at every datagram that reaches a network socket, before the transport library parses
// it. The library's fragment handling trusts the lengths a datagram states, so anything whose commands
// do not add up is dropped here.
#include <cstddef>
#include <cstdint>

namespace engine {

struct DatagramLimits {
  /// The largest packet a fragment may claim to belong to, bytes.
  std::size_t maxPacketSize = 64 * 1024;
  /// Channels the programs open (data on any other channel is refused).
  std::size_t channels = 1;
};

/// nullptr when the datagram is well formed; otherwise what is wrong with it.
const char* checkDatagram(const std::uint8_t* data, std::size_t size, const DatagramLimits& limits);

}  // namespace engine
