/*
 * Turns gathered triangles into the bytes of a single Detour tile, and separately checks the
 * structure of such bytes. buildNavMeshTile runs Recast's stages in a fixed order, from voxel grid
 * through filters, compact grid, footprint cuts, erosion, regions and outlines to polygons and
 * detail mesh, then has Detour pack the result. A stage reads what earlier ones made, and the
 * first failure returns a problem text with no bytes. checkNavMeshTile works from the outside in:
 * header counts first, then the total size, and only then the contents, because the later reads
 * rely on the earlier tests.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

namespace engine {

namespace {

// Recast's objects, freed with its own functions.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// The largest grid one tile is built on; a scene that needs more gets larger voxels.
constexpr long long kMaxCells = 2048LL * 2048LL;
constexpr unsigned short kWalkableFlag = 1;

// Recast voxelises surfaces only: the ground inside a closed shape larger than the agents (a castle's
// walls) would stay walkable, an island no one can reach. So the ground under each obstacle shape's
// footprint (the convex outline of its corners seen from above, from just under its foot to its top) is
// cut out as well.
void markObstacleFootprints(rcContext& ctx, const NavInputGeometry& geometry, const rcConfig& cfg,
                            rcCompactHeightfield& chf) {
  for (const auto& [first, count] : geometry.obstacleShapes) {
    std::vector<glm::vec2> corners;
    float low = INFINITY, high = -INFINITY;
    for (int i = first; i < first + count; ++i) {
      const float* v = &geometry.vertices[3 * static_cast<std::size_t>(i)];
      corners.push_back({v[0], v[2]});
      low = std::min(low, v[1]);
      high = std::max(high, v[1]);
    }
    // The chain below needs points sorted by x, then z, without repeats. Shared box corners and
    // the top and bottom faces collapse here: an upright box leaves 4 points.
    std::sort(corners.begin(), corners.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    // Fewer than three distinct points, such as an upright flat wall seen edge on, enclose no area
    // to cut.
    if (corners.size() < 3) continue;
    // The convex outline, counter-clockwise (Andrew's monotone chain).
    auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    // The two chains together hold fewer than twice the points, even before the repeated start is
    // dropped.
    std::vector<glm::vec2> hull(2 * corners.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      while (k >= 2 && cross(hull[k - 2], hull[k - 1], corners[i]) <= 0.0f) --k;
      hull[k++] = corners[i];
    }
    // The second chain runs back from the next-to-last point. `lower` stops it from popping points
    // of the finished first chain. For a unit square the first chain keeps 3 points, and the
    // second adds (0,1) and the start again.
    for (std::size_t i = corners.size() - 1, lower = k + 1; i > 0; --i) {
      while (k >= lower && cross(hull[k - 2], hull[k - 1], corners[i - 1]) <= 0.0f) --k;
      hull[k++] = corners[i - 1];
    }
    // The last point repeats the first, so it goes: the square's 5 entries become 4. Points on one
    // line end up as 2 and are skipped next.
    hull.resize(k - 1);
    if (hull.size() < 3) continue;
    std::vector<float> outline;
    // Recast reads x and z of the outline and takes the height range as separate arguments, so y
    // can be 0.
    for (const glm::vec2& c : hull) outline.insert(outline.end(), {c.x, 0.0f, c.y});
    const float climb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    // The range begins one climb and one voxel under the foot, to catch ground the shape stands on
    // or is slightly raised above. With a climb of 2 voxels of 0.2 that is 0.6 lower. Ground
    // further below a raised shape is left alone here.
    rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(hull.size()), low - climb - cfg.ch, high, RC_NULL_AREA, chf);
  }
}

}  // namespace

NavMeshTileData buildNavMeshTile(const NavInputGeometry& geometry, const NavBuildSettings& s) {
  NavMeshTileData out;
  if (geometry.triangleCount() == 0) {
    out.problem = "there are no navigation sources";
    return out;
  }
  // False turns off Recast's own logging and timers; failures are reported through `problem`
  // instead.
  rcContext ctx(false);
  const int nverts = static_cast<int>(geometry.vertices.size() / 3);
  const int ntris = static_cast<int>(geometry.triangleCount());

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  rcCalcBounds(geometry.vertices.data(), nverts, cfg.bmin, cfg.bmax);
  // Room under the lowest ground, so obstacles standing on it are cut whole.
  cfg.bmin[1] -= s.cellHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Widened to 64 bits before multiplying, since the product of two large grid sides can overflow
  // an int.
  if (static_cast<long long>(cfg.width) * cfg.height > kMaxCells) {
    // The cell count falls with the square of the voxel size, hence the root. A 4096 x 4096 grid
    // is 4 times too large, so the size grows by 2 * 1.01 and the sides shrink to about 2028. The
    // extra 1% absorbs rounding in the new grid size.
    const float grow = std::sqrt(static_cast<float>(cfg.width) * cfg.height / static_cast<float>(kMaxCells));
    cfg.cs *= grow * 1.01f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    out.notes.push_back("the scene is large for a voxel size of " + std::to_string(s.cellSize) + "; using " +
                        std::to_string(cfg.cs));
  }
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Sizes become voxel counts, rounded to the strict side: height and radius up, climb down. A
  // height of 2 with 0.3 voxels asks for 7 of them, and a climb of 0.4 allows 1. This must follow
  // the voxel growth above, or the radius would be counted in the wrong size.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  // Recast wants this length in voxels: 12 world units at a voxel size of 0.25 are 48.
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
  // Region areas are counted in cells. At 0.25 the first term is 320 * 0.05 = 16 cells, one square
  // world unit on top of the minimum. Regions smaller than the sum are joined to a neighbour where
  // possible.
  cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs) * 0.05f) + cfg.minRegionArea;
  // Six is Detour's limit for corners per polygon; dtCreateNavMeshData refuses more.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;

  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    out.problem = "out of memory for the voxel grid";
    return out;
  }
  // Walkable ground is marked by slope; obstacle triangles stay unwalkable, so their spans cut holes.
  std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
  {
    std::vector<int> walkable;
    // Maps the filtered triangles back to their place in the input. If triangle 1 of 0, 1, 2 is an
    // obstacle, `which` is {0, 2} and marks[1] belongs to areas[2].
    std::vector<int> which;
    for (int t = 0; t < ntris; ++t)
      if (!geometry.obstacle[static_cast<std::size_t>(t)]) {
        walkable.insert(walkable.end(), geometry.triangles.begin() + 3 * t, geometry.triangles.begin() + 3 * t + 3);
        which.push_back(t);
      }
    // Recast writes a mark just for triangles flat enough to walk on and leaves the others as they
    // were, so the array must start out unwalkable.
    std::vector<unsigned char> marks(which.size(), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.vertices.data(), nverts, walkable.data(),
                            static_cast<int>(which.size()), marks.data());
    for (std::size_t i = 0; i < which.size(); ++i) areas[static_cast<std::size_t>(which[i])] = marks[i];
  }
  if (!rcRasterizeTriangles(&ctx, geometry.vertices.data(), nverts, geometry.triangles.data(), areas.data(), ntris,
                            *solid, cfg.walkableClimb)) {
    out.problem = "the triangles could not be voxelised";
    return out;
  }
  // The order matters. This filter makes low steps above walkable ground walkable again; the next
  // two then take away ledges and places without headroom. Run last, it could give back spans they
  // had removed.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    out.problem = "out of memory for the compact voxel grid";
    return out;
  }
  // The compact grid holds its own copy of what is needed, so the voxel grid is freed before the
  // later stages allocate.
  solid.reset();
  // The cuts come before the erosion so that the agent radius is also kept clear around the
  // footprints, and after the filters so that those cannot undo them.
  markObstacleFootprints(ctx, geometry, cfg, *chf);
  // Regions grow along the distance field, so it has to be built first. The border size is 0
  // because one tile covers the whole scene and has no neighbours to overlap.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    out.problem = "the walkable regions could not be built";
    return out;
  }
  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    out.problem = "the region outlines could not be built";
    return out;
  }
  RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
    out.problem = "the polygons could not be built";
    return out;
  }
  RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  // The detail mesh samples heights from the compact grid, which therefore has to outlive the
  // polygon stage.
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    out.problem = "the detail mesh could not be built";
    return out;
  }
  // Recast counts an empty result as success, for instance when erosion leaves nothing. Tested
  // here, it gets its own message instead of Detour's general refusal.
  if (pmesh->npolys == 0) {
    out.problem = "no walkable ground was found";
    return out;
  }
  // Polygons store 16-bit vertex indices, and 0xffff marks an unused corner, so it cannot name a
  // vertex.
  if (pmesh->nverts >= 0xffff) {
    out.problem = "the mesh has too many vertices for one tile; use larger voxels";
    return out;
  }
  // Detour's standard query filter passes a polygon when its flags share a bit with the filter's,
  // so a polygon left at 0 is shut out of searches.
  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  // Zeroed first, so the off-mesh links and the tile's grid place stay empty; checkNavMeshTile
  // expects no such links.
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Detour takes these in world units, unlike the voxel counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  // Polygon vertices are stored as whole voxels from bmin, so this must be the grown size actually
  // used, not s.cellSize.
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    out.problem = "Detour could not make the tile";
    return out;
  }
  // Detour allocated the tile, so it is copied into the result and given back through dtFree.
  out.bytes.assign(data, data + size);
  dtFree(data);
  out.polygons = pmesh->npolys;
  return out;
}

namespace {

// Rounds up to a multiple of 4, as Detour pads its sections: 5 becomes 8, 8 stays 8.
constexpr std::size_t align4(std::size_t x) { return (x + 3) & ~std::size_t(3); }
// Scenes are far smaller than this; tiles claiming more are damaged.
constexpr float kMaxCoordinate = 1.0e5f;
// Detail vertices may stand a little above or below the polygon bounds.
constexpr float kBoundsSlack = 1.0f;
// A detail triangle's edge flags, two bits per edge; the low one marks an edge of the polygon's outline.
constexpr std::uint8_t kAnyBoundaryEdge = 0x01 | 0x04 | 0x10;

}  // namespace

// Returns an empty string when the tile passes, otherwise the first problem found. `data` must be
// aligned to 4 bytes, since the sections are read in place through cast pointers.
std::string checkNavMeshTile(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(dtMeshHeader)) return "the tile is shorter than its header";
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC) return "the tile does not start with Detour's mark";
  if (h.version != DT_NAVMESH_VERSION) return "the tile is of another Detour version";
  // Negative counts are refused as well as large ones: converted to size_t, they would turn into
  // huge sizes in the sum below.
  const auto bad = [](int n, int limit) { return n < 0 || n > limit; };
  if (bad(h.polyCount, 0xffff) || h.polyCount == 0) return "polygon count " + std::to_string(h.polyCount) + " is out of range";
  if (bad(h.vertCount, 0xffff) || h.vertCount < 3) return "vertex count " + std::to_string(h.vertCount) + " is out of range";
  if (bad(h.maxLinkCount, 1 << 24)) return "link count " + std::to_string(h.maxLinkCount) + " is out of range";
  // Details are looked up by polygon index further down, so the two arrays must be equally long.
  if (h.detailMeshCount != h.polyCount) return "detail mesh count does not match the polygons";
  if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) return "off-mesh links are not expected";
  if (bad(h.detailVertCount, 1 << 24) || bad(h.detailTriCount, 1 << 24)) return "detail counts are out of range";
  if (bad(h.bvNodeCount, 2 * h.polyCount)) return "bounding volume count is out of range";
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(h.bmin[i]) || !std::isfinite(h.bmax[i]) || h.bmin[i] > h.bmax[i]) return "the bounds are not valid";
  if (!std::isfinite(h.bvQuantFactor) || h.bvQuantFactor <= 0.0f) return "the bounding volume scale is not valid";
  // Once this sum equals the real size, the sections computed below lie within the buffer.
  const std::size_t expected = align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * h.vertCount) +
                               align4(sizeof(dtPoly) * h.polyCount) + align4(sizeof(dtLink) * h.maxLinkCount) +
                               align4(sizeof(dtPolyDetail) * h.detailMeshCount) +
                               align4(sizeof(float) * 3 * h.detailVertCount) + align4(4 * h.detailTriCount) +
                               align4(sizeof(dtBVNode) * h.bvNodeCount) +
                               align4(sizeof(dtOffMeshConnection) * h.offMeshConCount);
  if (expected != size)
    return "the tile's counts add up to " + std::to_string(expected) + " bytes, but it has " + std::to_string(size);

  std::size_t offset = align4(sizeof(dtMeshHeader));
  const auto* verts = reinterpret_cast<const float*>(data + offset);
  offset += align4(sizeof(float) * 3 * h.vertCount);
  const auto* polys = reinterpret_cast<const dtPoly*>(data + offset);
  offset += align4(sizeof(dtPoly) * h.polyCount);
  // The links are stepped over unread; Detour fills them in when the tile is added to a mesh.
  offset += align4(sizeof(dtLink) * h.maxLinkCount);
  const auto* details = reinterpret_cast<const dtPolyDetail*>(data + offset);
  offset += align4(sizeof(dtPolyDetail) * h.detailMeshCount);
  const auto* detailVerts = reinterpret_cast<const float*>(data + offset);
  offset += align4(sizeof(float) * 3 * h.detailVertCount);
  const auto* detailTris = data + offset;
  offset += align4(4 * h.detailTriCount);
  const auto* nodes = reinterpret_cast<const dtBVNode*>(data + offset);

  // Every vertex inside the tile's bounds (Detour's searches assume it: a vertex far outside makes their
  // distances overflow).
  for (int i = 0; i < 3; ++i)
    if (std::abs(h.bmin[i]) > kMaxCoordinate || std::abs(h.bmax[i]) > kMaxCoordinate) return "the bounds are too large";
  // Written as a negated range test so that NaN, which fails both comparisons, counts as outside.
  const auto inside = [&](const float* v) {
    for (int i = 0; i < 3; ++i)
      if (!(v[i] >= h.bmin[i] - kBoundsSlack && v[i] <= h.bmax[i] + kBoundsSlack)) return false;
    return true;
  };
  for (int i = 0; i < h.vertCount; ++i)
    if (!inside(verts + 3 * i)) return "vertex " + std::to_string(i) + " lies outside the tile";
  for (int i = 0; i < h.detailVertCount; ++i)
    if (!inside(detailVerts + 3 * i)) return "detail vertex " + std::to_string(i) + " lies outside the tile";
  for (int p = 0; p < h.polyCount; ++p) {
    const dtPoly& poly = polys[p];
    if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) return "polygon " + std::to_string(p) + " has a bad corner count";
    if (poly.getType() != DT_POLYTYPE_GROUND) return "polygon " + std::to_string(p) + " is not ground";
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= h.vertCount) return "polygon " + std::to_string(p) + " names a vertex that does not exist";
      // Neighbours are stored plus one, with 0 for an open edge. Among 10 polygons the value 10
      // means index 9 and passes, while 11 is refused. Values with DT_EXT_LINK set name a tile
      // side instead of a polygon.
      const unsigned short nei = poly.neis[j];
      if (nei != 0 && !(nei & DT_EXT_LINK) && nei - 1 >= h.polyCount)
        return "polygon " + std::to_string(p) + " names a neighbour that does not exist";
    }
    const dtPolyDetail& d = details[p];
    if (d.triCount == 0) return "polygon " + std::to_string(p) + " has no detail triangles";
    // Summed in 64 bits because the bases are unsigned 32-bit values: a base of 0xffffffff plus 2
    // would wrap to 1 and pass.
    if (static_cast<long long>(d.vertBase) + d.vertCount > h.detailVertCount ||
        static_cast<long long>(d.triBase) + d.triCount > h.detailTriCount)
      return "polygon " + std::to_string(p) + " has detail triangles out of range";
    bool outlined = false;
    for (int t = 0; t < d.triCount; ++t) {
      // Four bytes per triangle: three corners, then the edge flags.
      const std::uint8_t* tri = detailTris + (d.triBase + t) * 4;
      outlined = outlined || (tri[3] & kAnyBoundaryEdge) != 0;
      // Corner numbers run through the polygon's own vertices first, then its extra detail
      // vertices. With 4 and 1 of them, 0 to 4 are valid and 5 is refused.
      for (int k = 0; k < 3; ++k)
        if (tri[k] >= poly.vertCount + d.vertCount)
          return "polygon " + std::to_string(p) + " has a detail triangle with a bad corner";
      // Detour finds a polygon's edges through its triangles' corners; a triangle must have three.
      if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2])
        return "polygon " + std::to_string(p) + " has a detail triangle with a repeated corner";
    }
    // ... and its outline through the triangle edges marked as the polygon's boundary.
    if (!outlined) return "polygon " + std::to_string(p) + " has no outline among its detail triangles";
  }
  // Detour links every edge of every polygon (and two per portal to a neighbour tile); one tile needs
  // at most one link per polygon edge.
  long long edges = 0;
  for (int p = 0; p < h.polyCount; ++p) edges += polys[p].vertCount;
  if (h.maxLinkCount < edges) return "the tile has room for fewer links than it has polygon edges";
  for (int n = 0; n < h.bvNodeCount; ++n) {
    // A node's value is a polygon index when 0 or more; a negative one tells how far to jump to
    // skip the subtree. Node 5 with -4 jumps to 9, and landing exactly on the count ends the
    // search. The 64-bit copy lets the lowest int be negated without overflow.
    const long long i = nodes[n].i;
    if (i >= 0 ? i >= h.polyCount : (n - i > h.bvNodeCount)) return "bounding volume node " + std::to_string(n) + " leads outside the tile";
  }
  return {};
}

}  // namespace engine
