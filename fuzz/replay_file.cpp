// A replay file from the outside: refused with one ReplayError, or read whole; what is read is written
// again and must read back the same. The input is tried twice: as a whole file, and as the contents of a
// file whose header and checksum are right (so that mutations reach the reader of the contents).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/campaign/replay/ReplayFile.h"

namespace {

std::vector<std::uint8_t> framed(const uint8_t* data, size_t size) {
  std::vector<std::uint8_t> out = {'G', 'R', 'S', 'N', 'R', 'P', 'L', 'Y'};
  auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  u32(game::Replay::kVersion);
  u32(static_cast<std::uint32_t>(size));
  out.insert(out.end(), data, data + size);
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (size_t i = 0; i < size; ++i) {
    h ^= data[i];
    h *= 0x100000001b3ull;
  }
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(h >> (8 * i)));
  return out;
}

void check(const std::vector<std::uint8_t>& bytes) {
  game::Replay replay;
  try {
    replay = game::decodeReplay(bytes, "fuzz");
  } catch (const game::ReplayError&) {
    return;
  }
  const auto again = game::encodeReplay(replay);
  const game::Replay back = game::decodeReplay(again, "fuzz again");
  if (back.frames.size() != replay.frames.size() || back.checkpoints.size() != replay.checkpoints.size() ||
      game::encodeReplay(back) != again)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  check(std::vector<std::uint8_t>(data, data + size));
  // A file's contents start after its 16-byte header; seeds that are whole files give theirs.
  if (size > 24) check(framed(data + 16, size - 24));
  check(framed(data, size));
  return 0;
}
