#pragma once
// The baked navigation mesh file: a small header (mark, format, the hash of the geometry and settings it
// was built from, the tile's length and checksum) followed by Detour's tile bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

std::vector<std::uint8_t> encodeNavMeshFile(std::uint64_t inputHash, const std::vector<std::uint8_t>& tile);

struct NavMeshFileContents {
  enum class Status { Ok, Stale, Damaged };
  Status status = Status::Damaged;
  /// What is wrong, for Stale and Damaged.
  std::string problem;
  std::vector<std::uint8_t> tile;
};

/// Reads a baked file, checking every length and count; a file built from other geometry is Stale.
NavMeshFileContents decodeNavMeshFile(const std::vector<std::uint8_t>& bytes, std::uint64_t expectedHash);

}  // namespace engine
