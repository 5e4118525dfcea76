/*
 * Produces triangle lists with normals and texture coordinates, either computed from formulas for
 * the built-in shapes or parsed from OBJ text. The shape builders append to a MeshData through
 * addFace and addTriangle, and the round ones share lathe, which sweeps a profile around the Y
 * axis. The OBJ reader goes through the text once, line by line, so a face can use only what
 * earlier lines defined. Both public functions end in finish, which gives a mesh without index
 * ranges of its own a single range over all its indices.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <array>
#include <map>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/core/Assets.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

void addTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A quad from four corners given counter-clockwise as seen from the front.
void addFace(MeshData& m, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 n) {
  // Taken before the corners are added, so the indices point at this face's own four vertices:
  // with 4 vertices present, the triangles are 4,5,6 and 4,6,7. Faces share no vertices, which
  // lets each keep a flat normal and a full 0 to 1 texture square.
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({p0, n, {0, 0}});
  m.vertices.push_back({p1, n, {1, 0}});
  m.vertices.push_back({p2, n, {1, 1}});
  m.vertices.push_back({p3, n, {0, 1}});
  addTriangle(m, base, base + 1, base + 2);
  addTriangle(m, base, base + 2, base + 3);
}

MeshData quad() {
  MeshData m;
  addFace(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
  return m;
}

MeshData disc() {
  MeshData m;
  constexpr int kSegments = 48;
  m.vertices.push_back({{0, 0, 0}, {0, 0, -1}, {0.5f, 0.5f}});
  // The rim has 49 points for 48 segments; the last repeats the first, so the triangle loop can
  // use i + 1 without wrapping round.
  for (int i = 0; i <= kSegments; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
    const glm::vec2 p(0.5f * std::cos(a), 0.5f * std::sin(a));
    m.vertices.push_back({{p.x, p.y, 0}, {0, 0, -1}, p + glm::vec2(0.5f)});
  }
  for (std::uint32_t i = 1; i <= kSegments; ++i) addTriangle(m, 0, i, i + 1);
  return m;
}

MeshData cube() {
  // 24 vertices rather than 8, since a corner needs a different normal on each of the three faces
  // that meet there.
  MeshData m;
  const float h = 0.5f;
  addFace(m, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
  addFace(m, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
  addFace(m, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
  addFace(m, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
  addFace(m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
  addFace(m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
  return m;
}

MeshData plane() {
  MeshData m;
  constexpr int kCells = 10;
  for (int z = 0; z <= kCells; ++z)
    for (int x = 0; x <= kCells; ++x) {
      const glm::vec2 uv(static_cast<float>(x) / kCells, static_cast<float>(z) / kCells);
      m.vertices.push_back({{uv.x * 10.0f - 5.0f, 0.0f, uv.y * 10.0f - 5.0f}, {0, 1, 0}, uv});
    }
  for (std::uint32_t z = 0; z < kCells; ++z)
    for (std::uint32_t x = 0; x < kCells; ++x) {
      // A row holds kCells + 1 = 11 vertices, so adding 11 steps one row along z. Cell x = 2, z =
      // 3 starts at 35 and uses 35, 46, 47 and 35, 47, 36.
      const std::uint32_t a = z * (kCells + 1) + x;
      addTriangle(m, a, a + kCells + 1, a + kCells + 2);
      addTriangle(m, a, a + kCells + 2, a + 1);
    }
  return m;
}

// A surface of revolution around Y from a profile of (radius, height) points, bottom to top.
MeshData lathe(const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals) {
  // The two lists must be equally long, one normal per profile point, and hold at least two
  // points, because the v coordinate divides by rings - 1. Texture v follows the ring number, not
  // the height, so unevenly spaced rings still get equal shares of the picture.
  MeshData m;
  constexpr int kSegments = 32;
  const auto rings = static_cast<std::uint32_t>(profile.size());
  for (std::uint32_t r = 0; r < rings; ++r) {
    // 33 vertices per ring: the last lies on the first but carries u = 1 instead of 0. Without it
    // the closing segment would run the whole picture backwards.
    for (int s = 0; s <= kSegments; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / kSegments;
      const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
      const glm::vec3 pos = dir * profile[r].x + glm::vec3(0, profile[r].y, 0);
      // The tiny offset keeps normalize from dividing by zero if a profile normal is zero;
      // otherwise its effect on the direction is negligible.
      const glm::vec3 n = glm::normalize(dir * normals[r].x + glm::vec3(0, normals[r].y, 0) + glm::vec3(1e-6f));
      m.vertices.push_back({pos, n, {static_cast<float>(s) / kSegments, static_cast<float>(r) / (rings - 1)}});
    }
  }
  for (std::uint32_t r = 0; r + 1 < rings; ++r)
    for (std::uint32_t s = 0; s < kSegments; ++s) {
      // a is on the lower ring and b straight above it, 33 vertices later; each pair of
      // neighbouring rings is joined by two triangles per segment.
      const std::uint32_t a = r * (kSegments + 1) + s;
      const std::uint32_t b = a + kSegments + 1;
      addTriangle(m, a, b, b + 1);
      addTriangle(m, a, b + 1, a + 1);
    }
  return m;
}

// A sphere of `radius` whose two halves are pushed `halfStretch` apart along Y (a capsule when > 0).
MeshData sphereOf(float radius, float halfStretch, int ringsPerHalf) {
  std::vector<glm::vec2> profile, normals;
  for (int half = 0; half < 2; ++half) {
    // The lower half moves down and the upper half up. With radius 0.5 and halfStretch 0.5 the
    // poles land at y = -1 and 1 and the equators at -0.5 and 0.5.
    const float shift = half == 0 ? -halfStretch : halfStretch;
    for (int i = 0; i <= ringsPerHalf; ++i) {
      // Without a stretch both halves have the same equator, so the second copy is left out: 8
      // rings per half give 17 rings. With a stretch both stay, and the band between them is the
      // capsule's straight wall.
      if (half == 1 && i == 0 && halfStretch == 0.0f) continue;
      // The angle runs from -90 to 0 degrees in the first half and from 0 to 90 in the second,
      // keeping the profile ordered bottom to top as lathe expects.
      const float t = kPi / 2 * (static_cast<float>(half) - 1.0f + static_cast<float>(i) / ringsPerHalf);
      const glm::vec2 n(std::cos(t), std::sin(t));
      profile.push_back({radius * n.x, radius * n.y + shift});
      normals.push_back(n);
    }
  }
  return lathe(profile, normals);
}

MeshData cylinder() {
  MeshData m = lathe({{0.5f, -1.0f}, {0.5f, 1.0f}}, {{1, 0}, {1, 0}});
  // Caps.
  constexpr int kSegments = 32;
  // The caps get vertices of their own because their normals point along Y while the side's point
  // outwards. Their segment count has to equal lathe's, or the rims would not meet the side.
  for (float y : {-1.0f, 1.0f}) {
    const glm::vec3 n(0, y, 0);
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= kSegments; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / kSegments;
      const glm::vec2 p(0.5f * std::cos(a), 0.5f * std::sin(a));
      m.vertices.push_back({{p.x, y, p.y}, n, p + glm::vec2(0.5f)});
    }
    for (std::uint32_t s = 0; s < kSegments; ++s) {
      // The same rim order turns the opposite way when seen from the other end, so the top cap
      // swaps its last two corners. Both caps then wind around their normals in the same sense as
      // the side does.
      if (y > 0) addTriangle(m, centre, centre + s + 2, centre + s + 1);
      else addTriangle(m, centre, centre + s + 1, centre + s + 2);
    }
  }
  return m;
}

void finish(MeshData& m) {
  // Ranges that the OBJ reader has already made are left alone. An empty mesh still gets one
  // range, of zero length.
  if (m.subMeshes.empty()) m.subMeshes.push_back({0, static_cast<std::uint32_t>(m.indices.size())});
}

// The next whitespace-separated word of `line`, removed from it; empty at the end.
std::string_view nextToken(std::string_view& line) {
  // Carriage return counts as blank, so lines ending in \r\n read like those ending in \n.
  const auto start = line.find_first_not_of(" \t\r");
  if (start == std::string_view::npos) {
    line = {};
    return {};
  }
  line.remove_prefix(start);
  const auto end = line.find_first_of(" \t\r");
  const std::string_view token = line.substr(0, end);
  line.remove_prefix(end == std::string_view::npos ? line.size() : end);
  return token;
}

// A whole token as a finite float (from_chars would take "nan" and "inf"); false otherwise.
bool finiteNumber(std::string_view token, float& out) {
  // Comparing end with the token's end rejects trailing text: "1.5x" parses as 1.5 but stops
  // before the x. On failure out may already have been written, so callers must go by the result.
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
  return !token.empty() && ec == std::errc() && end == token.data() + token.size() && std::isfinite(out);
}

// A whole token as a whole number; false otherwise (out of range included).
bool wholeNumber(std::string_view token, long& out) {
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
  return !token.empty() && ec == std::errc() && end == token.data() + token.size();
}

}  // namespace

MeshData builtInMeshData(MeshKind kind) {
  MeshData m;
  switch (kind) {
    case MeshKind::Quad: m = quad(); break;
    case MeshKind::Disc: m = disc(); break;
    case MeshKind::Cube: m = cube(); break;
    case MeshKind::Cylinder: m = cylinder(); break;
    case MeshKind::Capsule: m = sphereOf(0.5f, 0.5f, 8); break;
    case MeshKind::Plane: m = plane(); break;
    case MeshKind::Sphere: m = sphereOf(0.5f, 0.0f, 8); break;
    // Gives a mesh without vertices; file meshes come from parseObjMeshData.
    case MeshKind::File: break;
  }
  finish(m);
  return m;
}

MeshData parseObjMeshData(std::string_view text, const std::string& path) {
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  MeshData m;
  // Corners that name the same position, texture coordinate and normal are one vertex.
  std::map<std::array<long, 3>, std::uint32_t> shared;
  int lineNo = 0;
  auto fail = [&](const std::string& problem) {
    throw AssetError("mesh \"" + path + "\" line " + std::to_string(lineNo) + ": " + problem);
  };
  // Reads `count` finite numbers; a vertex may carry more (w, or a colour), which must be numbers too.
  auto numbers = [&](std::string_view rest, float* out, int count, bool extraAllowed, const char* what) {
    // rest is a copy, so the caller's line is not consumed. The values go to consecutive floats
    // from out onwards, and a permitted extra number is checked but dropped: "v 1 2 3 1" stores 1,
    // 2, 3.
    int n = 0;
    for (std::string_view token = nextToken(rest); !token.empty(); token = nextToken(rest), ++n) {
      float value = 0.0f;
      if (!finiteNumber(token, value) || (n >= count && !extraAllowed))
        fail(std::string(what) + " needs " + std::to_string(count) + " finite numbers, found \"" +
             std::string(token.substr(0, 24)) + "\"");
      if (n < count) out[n] = value;
    }
    if (n < count) fail(std::string(what) + " needs " + std::to_string(count) + " finite numbers");
  };
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNo;
    const std::string_view tag = nextToken(line);
    if (tag == "v" || tag == "vn") {
      glm::vec3 v;
      numbers(line, &v.x, 3, tag == "v", tag == "v" ? "a vertex" : "a normal");
      // OBJ files are right-handed; the world is left-handed: mirror x (faces are turned round below).
      v.x = -v.x;
      (tag == "v" ? positions : normals).push_back(v);
    } else if (tag == "vt") {
      glm::vec3 v(0.0f);
      numbers(line, &v.x, 2, true, "a texture coordinate");
      uvs.emplace_back(v.x, v.y);
    } else if (tag == "usemtl") {
      // Material names are not read: slots follow the order of the groups that have faces, so a
      // name used again later gets a new slot. Faces before the first usemtl form slot 0. With two
      // triangles, a usemtl and one more triangle, the ranges become {0, 6} and {6, 3}. A group
      // still without faces is reused by the next usemtl instead of leaving an empty slot.
      const auto count = static_cast<std::uint32_t>(m.indices.size());
      if (!m.subMeshes.empty()) m.subMeshes.back().indexCount = count - m.subMeshes.back().firstIndex;
      if (m.subMeshes.empty() && count > 0) m.subMeshes.push_back({0, count});
      if (m.subMeshes.empty() || m.subMeshes.back().indexCount > 0) m.subMeshes.push_back({count, 0});
    } else if (tag == "f") {
      std::vector<std::uint32_t> corners, own;
      bool needNormal = false;
      for (std::string_view corner = nextToken(line); !corner.empty(); corner = nextToken(line)) {
        // v, v/vt, v//vn or v/vt/vn; numbers count from 1, or back from the last one when negative.
        long idx[3] = {0, 0, 0};
        std::string_view rest = corner;
        for (int k = 0; k < 3; ++k) {
          const auto slash = rest.find('/');
          const std::string_view part = rest.substr(0, slash);
          // Only the second and third parts may be empty, as in "3//5". An explicit 0 is refused
          // because 0 in idx stands for a part that was left out.
          if (!(k > 0 && part.empty()) && (!wholeNumber(part, idx[k]) || idx[k] == 0))
            fail("a face corner \"" + std::string(corner.substr(0, 24)) + "\" is not a vertex number");
          if (slash == std::string_view::npos) break;
          rest.remove_prefix(slash + 1);
          if (k == 2) fail("a face corner \"" + std::string(corner.substr(0, 24)) + "\" has too many parts");
        }
        auto pick = [&](long i, std::size_t size, const char* what) -> std::size_t {
          const long count = static_cast<long>(size);
          // With 4 entries so far, 1 gives 0 and -1 gives 3, while 5 and -5 fall outside and fail.
          const long resolved = i < 0 ? count + i : i - 1;
          if (resolved < 0 || resolved >= count)
            fail(std::string(what) + " " + std::to_string(i) + " is not defined before this face");
          return static_cast<std::size_t>(resolved);
        };
        MeshVertex v;
        const long p = static_cast<long>(pick(idx[0], positions.size(), "vertex"));
        const long t = idx[1] != 0 ? static_cast<long>(pick(idx[1], uvs.size(), "texture coordinate")) : -1;
        const long n = idx[2] != 0 ? static_cast<long>(pick(idx[2], normals.size(), "normal")) : -1;
        v.position = positions[static_cast<std::size_t>(p)];
        if (t >= 0) v.uv = uvs[static_cast<std::size_t>(t)];
        if (n >= 0) {
          v.normal = normals[static_cast<std::size_t>(n)];
          // The key holds resolved positions in the lists, so "4" and "-1" can meet in the same
          // vertex. A missing texture coordinate is -1, which keeps it apart from entry 0.
          const auto [at, fresh] = shared.try_emplace({p, t, n}, static_cast<std::uint32_t>(m.vertices.size()));
          corners.push_back(at->second);
          if (fresh) m.vertices.push_back(v);
          continue;
        }
        // A normal worked out from the face below: the corner is this face's own.
        needNormal = true;
        own.push_back(static_cast<std::uint32_t>(m.vertices.size()));
        corners.push_back(static_cast<std::uint32_t>(m.vertices.size()));
        m.vertices.push_back(v);
      }
      if (corners.size() < 3) fail("a face needs at least three corners");
      // Mirroring x flips the direction a face turns, and reversing all but the first corner flips
      // it back: 0,1,2,3 becomes 0,3,2,1. This must come before the cross product below, whose
      // sign depends on the order.
      std::reverse(corners.begin() + 1, corners.end());
      if (needNormal) {
        const glm::vec3 a = m.vertices[corners[0]].position, b = m.vertices[corners[1]].position,
                        c = m.vertices[corners[2]].position;
        glm::vec3 n = glm::cross(b - a, c - a);
        const float length = glm::length(n);
        // A face whose first three corners lie on one line, or whose cross product overflows, has
        // no usable direction and gets an upward normal instead of NaN.
        n = length > 0 && std::isfinite(length) ? n / length : glm::vec3(0, 1, 0);
        // Only corners that came without a normal are filled in; those that named one may be
        // shared with other faces and keep theirs.
        for (auto i : own) m.vertices[i].normal = n;
      }
      // A fan around the first corner, which suits convex polygons: five corners give 0,1,2 then
      // 0,2,3 then 0,3,4.
      for (std::size_t k = 1; k + 1 < corners.size(); ++k) addTriangle(m, corners[0], corners[k], corners[k + 1]);
    }
  }
  if (m.indices.empty()) {
    lineNo = 0;
    throw AssetError("mesh \"" + path + "\" has no faces (is it an OBJ file?)");
  }
  // The last group is still open with a count of 0, since only a following usemtl would have
  // closed it. If it got no faces, the next step removes it.
  if (!m.subMeshes.empty()) m.subMeshes.back().indexCount = static_cast<std::uint32_t>(m.indices.size()) - m.subMeshes.back().firstIndex;
  std::erase_if(m.subMeshes, [](const MeshData::SubMesh& s) { return s.indexCount == 0; });
  finish(m);
  return m;
}

}  // namespace engine
