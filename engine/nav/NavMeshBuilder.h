#pragma once
// Recast's build of one navigation mesh tile from the sources' triangles, and the check a tile read from
// a file must pass before Detour may see it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/nav/NavGeometry.h"

namespace engine {

struct NavMeshTileData {
  /// Detour's tile bytes; empty when the build failed or found nothing walkable.
  std::vector<std::uint8_t> bytes;
  /// Why there is no tile (empty on success).
  std::string problem;
  /// Notes worth a log line (a coarser voxel size chosen for a very large scene, ...).
  std::vector<std::string> notes;
  int polygons = 0;
};

NavMeshTileData buildNavMeshTile(const NavInputGeometry& geometry, const NavBuildSettings& settings);

/// Every count, offset and index of a tile checked against its size: empty when Detour can use it,
/// otherwise what is wrong.
std::string checkNavMeshTile(const std::uint8_t* data, std::size_t size);

}  // namespace engine
