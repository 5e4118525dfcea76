/*
 * Turns a navigation mesh tile into the bytes of a file and back, sorting what it reads into
 * usable, stale or damaged. Encoding writes a fixed 28-byte header and then the tile; decoding
 * reads the same fields at fixed offsets, so both functions and the header size must change
 * together. The tile is handed out only after every check has passed.
 */
#include "engine/nav/NavMeshFile.h"

#include <cstring>

#include "engine/nav/NavMeshBuilder.h"

namespace engine {

namespace {

constexpr char kMark[4] = {'G', 'N', 'A', 'V'};
constexpr std::uint32_t kFormat = 1;
// Mark, format, input hash, tile length, tile checksum.
constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 4 + 8;
// Far larger than any scene's tile; a length past this is damage, not a mesh.
constexpr std::uint32_t kMaxTileBytes = 256u << 20;

// FNV-1a, 64 bits, wrapping on overflow. The result is stored in files, so any change here makes
// existing ones read as damaged.
std::uint64_t checksum(const std::uint8_t* data, std::size_t size) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
  return h;
}

// Lowest byte first whatever the machine's own order: format 1 is written as 01 00 00 00.
template <class T>
void put(std::vector<std::uint8_t>& out, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

template <class T>
T get(const std::uint8_t* p) {
  T value = 0;
  // The cast comes before the shift, since a byte promoted to int could not be shifted by up to 56
  // bits.
  for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(p[i]) << (8 * i);
  return value;
}

}  // namespace

std::vector<std::uint8_t> encodeNavMeshFile(std::uint64_t inputHash, const std::vector<std::uint8_t>& tile) {
  std::vector<std::uint8_t> out(kMark, kMark + 4);
  put<std::uint32_t>(out, kFormat);
  put<std::uint64_t>(out, inputHash);
  put<std::uint32_t>(out, static_cast<std::uint32_t>(tile.size()));
  put<std::uint64_t>(out, checksum(tile.data(), tile.size()));
  out.insert(out.end(), tile.begin(), tile.end());
  return out;
}

NavMeshFileContents decodeNavMeshFile(const std::vector<std::uint8_t>& bytes, std::uint64_t expectedHash) {
  NavMeshFileContents out;
  auto damaged = [&](std::string problem) {
    out.status = NavMeshFileContents::Status::Damaged;
    out.problem = std::move(problem);
    return out;
  };
  if (bytes.size() < kHeaderSize) return damaged("it is " + std::to_string(bytes.size()) + " bytes long, shorter than its header");
  if (std::memcmp(bytes.data(), kMark, 4) != 0) return damaged("it is not a navigation mesh file");
  const std::uint8_t* p = bytes.data() + 4;
  const auto format = get<std::uint32_t>(p);
  if (format != kFormat) return damaged("its format " + std::to_string(format) + " is not " + std::to_string(kFormat));
  const auto hash = get<std::uint64_t>(p + 4);
  const auto length = get<std::uint32_t>(p + 12);
  const auto sum = get<std::uint64_t>(p + 16);
  // The first check guarantees a whole header, so the subtraction cannot wrap: a 128-byte file
  // must state exactly 100.
  if (length > kMaxTileBytes || length != bytes.size() - kHeaderSize)
    return damaged("it says its mesh is " + std::to_string(length) + " bytes long, but " +
                   std::to_string(bytes.size() - kHeaderSize) + " follow the header");
  const std::uint8_t* tile = bytes.data() + kHeaderSize;
  if (checksum(tile, length) != sum) return damaged("its checksum does not match its contents");
  if (auto problem = checkNavMeshTile(tile, length); !problem.empty()) return damaged(problem);
  // Compared last, so Stale means an intact file that only needs baking again.
  if (hash != expectedHash) {
    out.status = NavMeshFileContents::Status::Stale;
    out.problem = "it was baked from other geometry or settings";
    return out;
  }
  out.status = NavMeshFileContents::Status::Ok;
  out.tile.assign(tile, tile + length);
  return out;
}

}  // namespace engine
