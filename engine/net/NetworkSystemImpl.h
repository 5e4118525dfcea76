#pragma once
// Inside the world's networking: its connections, its ENet host and the limits it sets. Only the
// engine's networking sources include this (it brings in ENet).
#include <cstdint>
#include <string>
#include <vector>

#include <enet/enet.h>

#include "engine/net/DatagramGuard.h"
#include "engine/net/NetBuffer.h"
#include "engine/net/NetProtocol.h"
#include "engine/net/NetworkSystem.h"

namespace engine::netdetail {

// A match needs a handful of small messages per frame: nothing near ENet's 32 MB defaults.
inline constexpr std::size_t kMaxPacketSize = 64 * 1024;
inline constexpr std::size_t kMaxWaitingData = 256 * 1024;
inline constexpr std::size_t kPeersPerAddress = 2;
// Messages are packed into packets up to this size; a bigger message travels alone (ENet fragments it).
inline constexpr std::size_t kPacketTarget = 1200;
// The window of NetSettings::badMessageLimit, seconds.
inline constexpr float kBadWindow = 10.0f;
// Drop and refusal lines: at most this many per second, the rest counted.
inline constexpr int kLogLinesPerSecond = 5;
// A client makes no more copies than this, whatever a server asks.
inline constexpr std::size_t kMaxNetworkedObjects = 20000;
inline constexpr std::uint8_t kSpawnOwned = 1;
inline constexpr std::uint8_t kSpawnLocalPlayer = 2;
// The spawn is part of a join and carries the catch-up state after the full state.
inline constexpr std::uint8_t kSpawnCatchUp = 4;

/// The system whose ENet host is being serviced on this thread (the intercept has no user pointer).
inline thread_local NetworkSystem* servicing = nullptr;

std::string addressText(std::uint32_t host, std::uint16_t port);

inline void startMessage(NetWriter& w, NetMessageType type) {
  w.writeU16(0);
  w.writeU16(static_cast<std::uint16_t>(type));
}

/// Fills in the length field; false when the message is longer than a length can say.
inline bool fillLength(NetWriter& w) {
  if (w.size() < 4 || w.size() > kMaxNetMessage) return false;
  w.patchU16(0, static_cast<std::uint16_t>(w.size()));
  return true;
}

}  // namespace engine::netdetail

namespace engine {

struct NetworkSystem::Connection {
  int id = -1;
  ENetPeer* peer = nullptr;  // null for the host's own client
  bool ready = false;
  std::uint32_t host = 0;
  std::uint16_t port = 0;
  std::vector<std::uint8_t> outbox;
  int badMessages = 0;
  float badWindowStart = 0.0f;
  // Set once the connection is over; it is forgotten after the frame's messages.
  bool closed = false;
  // Set when it sent too much garbage: disconnected after the frame's messages.
  bool dropRequested = false;
  // Refused at its hello: nothing more it sends is read.
  bool refused = false;
  Handle<GameObject> player;
};

struct NetworkSystem::Impl {
  ENetHost* host = nullptr;
  // Client: the server, as a connection (for the accounting of what it sends).
  Connection server;
  bool stopAfterService = false;

  static int ENET_CALLBACK intercept(ENetHost* host, ENetEvent*) {
    DatagramLimits limits;
    limits.maxPacketSize = netdetail::kMaxPacketSize;
    const char* why = checkDatagram(host->receivedData, host->receivedDataLength, limits);
    if (!why) return 0;
    if (netdetail::servicing)
      netdetail::servicing->badDatagram(host->receivedAddress.host, host->receivedAddress.port, why);
    return 1;
  }

  void configure() {
    host->maximumPacketSize = netdetail::kMaxPacketSize;
    host->maximumWaitingData = netdetail::kMaxWaitingData;
    host->duplicatePeers = netdetail::kPeersPerAddress;
    host->intercept = &Impl::intercept;
    enet_host_channel_limit(host, 1);
  }
};

}  // namespace engine
