#pragma once
// Rooms on the local network: a host announces its room (a name and the match's port) once a second to
// a configurable address; the connection screen listens there and lists the rooms heard lately. An
// announcement is a few bytes that anybody can send, so each is checked and a bad one ignored.
//
// Announcement: "GRRM", a version byte, the match's port (16-bit), the room's name (16-bit byte count
// and UTF-8, at most 64 bytes), all little-endian.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct RoomInfo {
  std::string name;
  /// Where the room's host is (the sender of the announcement) and its match's port.
  std::string address;
  std::uint16_t port = 0;
  /// Real seconds (the caller's clock) when it was last heard.
  float lastHeard = 0.0f;
};

class RoomDiscovery {
 public:
  static constexpr std::size_t kMaxNameBytes = 64;

  RoomDiscovery() = default;
  ~RoomDiscovery();
  RoomDiscovery(const RoomDiscovery&) = delete;
  RoomDiscovery& operator=(const RoomDiscovery&) = delete;

  /// Listens for announcements on `bindAddress` (empty: every address) and `port`; false with a log
  /// line when the socket cannot be opened.
  bool listen(const std::string& bindAddress, std::uint16_t port);
  /// Announces a room every second to `toAddress`:`toPort` (a broadcast address reaches the whole
  /// local network; a loopback one only this machine).
  bool announce(const std::string& roomName, std::uint16_t matchPort, const std::string& toAddress, std::uint16_t toPort);
  void stopAnnouncing();
  void stopListening();
  bool listening() const { return listenSocket_ >= 0; }
  bool announcing() const { return announceSocket_ >= 0; }

  /// Sends what is due and reads what arrived; `now` in real seconds.
  void poll(float now);
  /// Rooms heard within the last `withinSeconds`, newest first.
  std::vector<RoomInfo> rooms(float now, float withinSeconds) const;
  /// Announcements ignored as malformed.
  int ignored() const { return ignored_; }

  /// The bytes of an announcement, and their reading (false when they are not one).
  static std::vector<std::uint8_t> encode(const std::string& roomName, std::uint16_t matchPort);
  static bool decode(const std::uint8_t* data, std::size_t size, std::string& name, std::uint16_t& port);

 private:
  int listenSocket_ = -1;
  int announceSocket_ = -1;
  std::uint32_t toHost_ = 0;
  std::uint16_t toPort_ = 0;
  std::vector<std::uint8_t> announcement_;
  float nextAnnounce_ = 0.0f;
  std::vector<RoomInfo> rooms_;
  int ignored_ = 0;
};

}  // namespace engine
