// A baked navigation mesh file from the outside: refused, or a tile that Detour can load and search on.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/NavMeshFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // First byte even: the rest is a whole file, checksum and all. Odd: the rest is a tile, sealed here with a
  // right checksum, so that the tile's own checks (and Detour behind them) see every mutation.
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  std::uint64_t hash = 0x5eed;
  if (data[0] & 1) bytes = engine::encodeNavMeshFile(hash, bytes);
  else if (bytes.size() >= 16) std::memcpy(&hash, bytes.data() + 8, sizeof hash);
  const engine::NavMeshFileContents read = engine::decodeNavMeshFile(bytes, hash);
  if (read.status != engine::NavMeshFileContents::Status::Ok) return 0;

  auto* tile = static_cast<unsigned char*>(dtAlloc(read.tile.size(), DT_ALLOC_PERM));
  std::memcpy(tile, read.tile.data(), read.tile.size());
  dtNavMesh* mesh = dtAllocNavMesh();
  if (dtStatusFailed(mesh->init(tile, static_cast<int>(read.tile.size()), DT_TILE_FREE_DATA))) {
    dtFree(tile);
    dtFreeNavMesh(mesh);
    return 0;
  }
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  if (dtStatusSucceed(query->init(mesh, 256))) {
    const dtMeshTile* t = static_cast<const dtNavMesh*>(mesh)->getTile(0);
    dtQueryFilter filter;
    const float extents[3] = {100, 100, 100};
    float a[3], b[3], centre[3];
    for (int i = 0; i < 3; ++i) centre[i] = (t->header->bmin[i] + t->header->bmax[i]) * 0.5f;
    dtPolyRef from = 0, to = 0;
    query->findNearestPoly(t->header->bmin, extents, &filter, &from, a);
    query->findNearestPoly(t->header->bmax, extents, &filter, &to, b);
    if (from && to) {
      dtPolyRef path[64];
      int count = 0;
      query->findPath(from, to, a, b, &filter, path, &count, 64);
      float straight[64 * 3];
      int corners = 0;
      query->findStraightPath(a, b, path, count, straight, nullptr, nullptr, &corners, 64);
      float end[3];
      dtPolyRef visited[16];
      int nvisited = 0;
      query->moveAlongSurface(from, a, centre, &filter, end, visited, &nvisited, 16);
    }
  }
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
  return 0;
}
