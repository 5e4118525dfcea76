/*
 * Sends a room's announcement about once a second and gathers those of others into a bounded list.
 * announce encodes the datagram once and poll resends it; listen opens the socket that poll
 * drains, passing each datagram through decode. The two sockets are independent, and -1 marks a
 * closed one. Nothing is sent or received outside poll, so it has to be called regularly, with the
 * same clock as rooms.
 */
#include "engine/net/RoomDiscovery.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <enet/enet.h>

#include "engine/core/Log.h"
#include "engine/net/NetBuffer.h"

namespace engine {

namespace {
constexpr std::uint8_t kMagic[4] = {'G', 'R', 'R', 'M'};
constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kMaxRooms = 32;

void initialiseEnet() {
  static std::once_flag once;
  std::call_once(once, [] { enet_initialize(); });
}

// An empty name means any address, which suits a bind. A numeric address is tried first, so it
// needs no name lookup. On failure `host` is left as it was.
bool resolve(const std::string& name, std::uint32_t& host) {
  ENetAddress a{};
  if (name.empty()) {
    host = ENET_HOST_ANY;
    return true;
  }
  if (enet_address_set_host_ip(&a, name.c_str()) != 0 && enet_address_set_host(&a, name.c_str()) != 0) return false;
  host = a.host;
  return true;
}
}  // namespace

RoomDiscovery::~RoomDiscovery() {
  stopAnnouncing();
  stopListening();
}

bool RoomDiscovery::listen(const std::string& bindAddress, std::uint16_t port) {
  stopListening();
  initialiseEnet();
  ENetAddress a{};
  if (!resolve(bindAddress, a.host)) {
    log::error("Rooms: no such address " + bindAddress);
    return false;
  }
  a.port = port;
  ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (s == ENET_SOCKET_NULL) return false;
  // Both options come before the bind: address reuse has to be set by then, and non-blocking mode
  // lets poll stop at an empty queue instead of waiting.
  enet_socket_set_option(s, ENET_SOCKOPT_REUSEADDR, 1);
  enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
  if (enet_socket_bind(s, &a) != 0) {
    enet_socket_destroy(s);
    log::error("Rooms: cannot listen on port " + std::to_string(port));
    return false;
  }
  listenSocket_ = static_cast<int>(s);
  return true;
}

bool RoomDiscovery::announce(const std::string& roomName, std::uint16_t matchPort, const std::string& toAddress,
                             std::uint16_t toPort) {
  stopAnnouncing();
  initialiseEnet();
  // resolve accepts an empty name, but "any address" is no destination, so it is refused here.
  if (!resolve(toAddress, toHost_) || toAddress.empty()) {
    log::error("Rooms: cannot announce to " + toAddress);
    return false;
  }
  ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (s == ENET_SOCKET_NULL) return false;
  enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
  // Without this option the system refuses to send to a broadcast address.
  enet_socket_set_option(s, ENET_SOCKOPT_BROADCAST, 1);
  announceSocket_ = static_cast<int>(s);
  toPort_ = toPort;
  announcement_ = encode(roomName, matchPort);
  // Makes the first poll send at once.
  nextAnnounce_ = 0.0f;
  return true;
}

void RoomDiscovery::stopAnnouncing() {
  if (announceSocket_ >= 0) enet_socket_destroy(static_cast<ENetSocket>(announceSocket_));
  announceSocket_ = -1;
}

void RoomDiscovery::stopListening() {
  if (listenSocket_ >= 0) enet_socket_destroy(static_cast<ENetSocket>(listenSocket_));
  listenSocket_ = -1;
  // listen begins by calling this, so a new port starts with an empty list; the count of ignored
  // datagrams is kept.
  rooms_.clear();
}

void RoomDiscovery::poll(float now) {
  if (announceSocket_ >= 0 && now >= nextAnnounce_) {
    ENetAddress to{};
    to.host = toHost_;
    to.port = toPort_;
    ENetBuffer buffer;
    buffer.data = announcement_.data();
    buffer.dataLength = announcement_.size();
    enet_socket_send(static_cast<ENetSocket>(announceSocket_), &to, &buffer, 1);
    // Counted from now, not from the time it was due, so a long pause causes no burst: a send at
    // 5.3 puts the next at 6.3.
    nextAnnounce_ = now + 1.0f;
  }
  if (listenSocket_ < 0) return;
  // Ample: the longest valid announcement is 4 + 1 + 2 + 2 + 64 = 73 bytes.
  std::uint8_t data[512];
  // A bounded number per frame: a flood cannot hold the frame up.
  for (int i = 0; i < 64; ++i) {
    ENetAddress from{};
    ENetBuffer buffer;
    buffer.data = data;
    buffer.dataLength = sizeof data;
    const int got = enet_socket_receive(static_cast<ENetSocket>(listenSocket_), &from, &buffer, 1);
    if (got <= 0) break;
    std::string name;
    std::uint16_t port = 0;
    if (!decode(data, static_cast<std::size_t>(got), name, port)) {
      ++ignored_;
      continue;
    }
    char ip[64] = "?";
    enet_address_get_host_ip(&from, ip, sizeof ip);
    // A room is known by its sender's address and match port, so a renamed room updates its entry
    // and two matches on one machine stay apart.
    auto it = std::find_if(rooms_.begin(), rooms_.end(),
                           [&](const RoomInfo& r) { return r.address == ip && r.port == port; });
    if (it == rooms_.end()) {
      if (rooms_.size() >= kMaxRooms) {
        // The room heard longest ago makes way.
        it = std::min_element(rooms_.begin(), rooms_.end(),
                              [](const RoomInfo& a, const RoomInfo& b) { return a.lastHeard < b.lastHeard; });
      } else {
        it = rooms_.insert(rooms_.end(), RoomInfo{});
      }
    }
    *it = RoomInfo{name, ip, port, now};
  }
}

std::vector<RoomInfo> RoomDiscovery::rooms(float now, float withinSeconds) const {
  std::vector<RoomInfo> out;
  for (auto& r : rooms_)
    if (now - r.lastHeard <= withinSeconds) out.push_back(r);
  std::sort(out.begin(), out.end(), [](const RoomInfo& a, const RoomInfo& b) { return a.lastHeard > b.lastHeard; });
  return out;
}

std::vector<std::uint8_t> RoomDiscovery::encode(const std::string& roomName, std::uint16_t matchPort) {
  NetWriter w;
  w.writeBytes(kMagic, 4);
  w.writeU8(kVersion);
  w.writeU16(matchPort);
  // The cut may split a character, so bytes are dropped until the rest is valid. With 63 ASCII
  // letters and a two-byte "é", the cut leaves half of the "é" and the loop goes back to 63 bytes.
  std::string name = roomName.substr(0, kMaxNameBytes);
  while (!name.empty() && !isValidUtf8(name)) name.pop_back();
  w.writeString(name);
  return w.bytes();
}

bool RoomDiscovery::decode(const std::uint8_t* data, std::size_t size, std::string& name, std::uint16_t& port) {
  // The size is tested first because the magic and version checks read five bytes.
  if (size < 5 || std::memcmp(data, kMagic, 4) != 0 || data[4] != kVersion) return false;
  NetReader in(data + 5, size - 5);
  port = in.readU16();
  name = in.readString();
  // Port 0 cannot be connected to, so it is refused. `name` and `port` may have been overwritten
  // even when this returns false.
  return in.finish() && port != 0 && name.size() <= kMaxNameBytes;
}

}  // namespace engine
