/*
 * Makes random tokens and match ids with libsodium, hashes tokens for comparison, and keeps one
 * ticket in a small text file. The file holds a header line, then the host, port, match id in hex
 * and token in hex. save builds it under a temporary name and renames it into place; load accepts
 * it only if its owner, mode, text and server all fit.
 */
#include "engine/net/RejoinToken.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>

#include <sodium.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

void initialiseSodium() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (sodium_init() < 0) log::error("The random source could not be opened");
  });
}

constexpr const char* kMagic = "garrison-rejoin 1";

std::string hex(const std::uint8_t* data, std::size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out.push_back(digits[data[i] >> 4]);
    out.push_back(digits[data[i] & 15]);
  }
  return out;
}

// Takes exactly what hex writes: two lowercase digits per byte, so "0a" gives 0 << 4 | 10 = 10. On
// false, `out` may already be partly filled.
bool unhex(const std::string& text, std::uint8_t* out, std::size_t size) {
  if (text.size() != size * 2) return false;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < size; ++i) {
    const int hi = nibble(text[2 * i]), lo = nibble(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return true;
}

}  // namespace

RejoinToken makeRejoinToken() {
  initialiseSodium();
  RejoinToken token;
  randombytes_buf(token.data(), token.size());
  return token;
}

RejoinDigest digestOf(const RejoinToken& token) {
  initialiseSodium();
  RejoinDigest digest;
  // No key is passed, so the same token gives the same digest on every run.
  crypto_generichash(digest.data(), digest.size(), token.data(), token.size(), nullptr, 0);
  return digest;
}

bool sameDigest(const RejoinDigest& a, const RejoinDigest& b) { return sodium_memcmp(a.data(), b.data(), a.size()) == 0; }

std::uint64_t makeMatchId() {
  initialiseSodium();
  // Zero is drawn again because load treats a match id of 0 as unreadable.
  std::uint64_t id = 0;
  while (id == 0) randombytes_buf(&id, sizeof id);
  return id;
}

bool RejoinFile::save(const RejoinTicket& ticket) const {
  const std::filesystem::path target = path();
  // In the same folder as the target, so that the rename stays on one file system and swaps the
  // file in one step.
  const std::filesystem::path temporary = folder_ / (std::string(kFileName) + ".new");
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  ::unlink(temporary.c_str());
  // O_EXCL makes the open fail if something has taken the name since the unlink, instead of
  // writing into it.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    log::warning("The rejoin ticket cannot be written to " + target.string() +
                 ": a crash of this program would lose its place in the match");
    return false;
  }
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%u %u %016llx ", static_cast<unsigned>(ticket.host),
                static_cast<unsigned>(ticket.port), static_cast<unsigned long long>(ticket.matchId));
  const std::string text = std::string(kMagic) + "\n" + numbers + hex(ticket.token.data(), ticket.token.size()) + "\n";
  // The umask can cut the mode given to open; fchmod sets it exactly. A short write counts as a
  // failure.
  bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // Flushed before the rename, so that the final name does not come to point at data not yet on
  // disk. `ok` stands last here and below so that fsync and close run even after a failure.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(temporary.c_str(), target.c_str()) != 0) {
    ::unlink(temporary.c_str());
    log::warning("The rejoin ticket cannot be written to " + target.string() +
                 ": a crash of this program would lose its place in the match");
    return false;
  }
  return true;
}

std::optional<RejoinTicket> RejoinFile::load(std::uint32_t host, std::uint16_t port) const {
  const std::filesystem::path file = path();
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::string text;
  // Anything else leaves the text empty, which fails the header check below.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < 1024) {
    // 077 covers the group and other bits: mode 0640 leaves 040 and is refused.
    if (st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
      ::close(fd);
      log::warning("Ignored the rejoin ticket " + file.string() + ": other users may read it");
      remove();
      return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(st.st_size));
    if (::read(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) text.clear();
  }
  ::close(fd);
  unsigned fileHost = 0, filePort = 0;
  unsigned long long matchId = 0;
  char token[80] = {};
  RejoinTicket ticket;
  const std::string head = std::string(kMagic) + "\n";
  // The token is read up to 70 characters, more than the 64 it needs, so an overlong one fails in
  // unhex instead of being cut to fit.
  if (text.rfind(head, 0) != 0 ||
      std::sscanf(text.c_str() + head.size(), "%u %u %16llx %70s", &fileHost, &filePort, &matchId, token) != 4 ||
      filePort > 65535 || matchId == 0 || !unhex(token, ticket.token.data(), ticket.token.size())) {
    log::warning("Ignored the rejoin ticket " + file.string() + ": it does not read back");
    return std::nullopt;
  }
  // A ticket for another server is no error: it stays in place and nothing is logged.
  if (fileHost != host || filePort != port) return std::nullopt;
  ticket.host = fileHost;
  ticket.port = static_cast<std::uint16_t>(filePort);
  ticket.matchId = matchId;
  return ticket;
}

void RejoinFile::remove() const {
  // With an error code the call does not throw, and a file already gone is no error.
  std::error_code ec;
  std::filesystem::remove(path(), ec);
}

}  // namespace engine
