#pragma once
// The secret that lets a dropped player take its place in a match back. The server makes one for every
// player it accepts and keeps only its digest; the client keeps the token in memory and in a file of its
// data folder that only its user can read, next to the server's address and the match it belongs to,
// so that a program that crashed can come back too. Tokens are never logged or shown.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine {

inline constexpr std::size_t kRejoinTokenBytes = 32;
using RejoinToken = std::array<std::uint8_t, kRejoinTokenBytes>;
using RejoinDigest = std::array<std::uint8_t, 32>;

/// A fresh token from the operating system's random source.
RejoinToken makeRejoinToken();
/// What the server keeps of a token.
RejoinDigest digestOf(const RejoinToken& token);
/// Compares two digests in time that does not depend on where they differ.
bool sameDigest(const RejoinDigest& a, const RejoinDigest& b);
/// A match id from the random source, so that a token of an earlier match on the same address is stale.
std::uint64_t makeMatchId();

/// What a client needs to rejoin: where the match is, which match, and its token.
struct RejoinTicket {
  std::uint32_t host = 0;  // the server's IPv4 address as ENet holds it
  std::uint16_t port = 0;
  std::uint64_t matchId = 0;
  RejoinToken token{};
};

/// The client's ticket file in a data folder.
class RejoinFile {
 public:
  static constexpr const char* kFileName = "network-rejoin";

  explicit RejoinFile(std::filesystem::path folder) : folder_(std::move(folder)) {}

  /// Writes the ticket (readable and writable by this user only), replacing the old one at once.
  /// False, with a log line, when it cannot be written.
  bool save(const RejoinTicket& ticket) const;
  /// The ticket for this server, if the file holds one; a file that others may read, or that does not
  /// read back, is ignored with a log line.
  std::optional<RejoinTicket> load(std::uint32_t host, std::uint16_t port) const;
  /// The match is over: the ticket goes.
  void remove() const;
  std::filesystem::path path() const { return folder_ / kFileName; }

 private:
  std::filesystem::path folder_;
};

}  // namespace engine
