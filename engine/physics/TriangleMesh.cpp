/*
 * Builds the triangle lists that colliders use for the built-in shapes and for OBJ models. The
 * make functions append corners and triangles through addVertex and addQuad, and builtInMesh()
 * keeps one shared, constant copy of each result. parseObj() takes positions and indices from the
 * drawing's mesh data instead. Closed shapes are wound counter-clockwise seen from outside.
 */
#include "engine/physics/TriangleMesh.h"

#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

#include "engine/core/Assets.h"
#include "engine/render/MeshData.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The corners must follow each other around the edge; the quad is split along a-c, and their order
// decides which way it faces.
void addQuad(TriangleMesh& m, int a, int b, int c, int d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

int addVertex(TriangleMesh& m, glm::vec3 v) {
  m.vertices.push_back(v);
  return static_cast<int>(m.vertices.size()) - 1;
}

TriangleMesh makePlane() {
  TriangleMesh m{"plane", {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {}};
  addQuad(m, 0, 1, 2, 3);
  return m;
}

TriangleMesh makeQuad() {
  TriangleMesh m{"quad", {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}}, {}};
  addQuad(m, 0, 1, 2, 3);
  return m;
}

TriangleMesh makeDisc() {
  constexpr int kSegments = 32;
  TriangleMesh m{"disc", {}, {}};
  const int centre = addVertex(m, {0, 0, 0});
  for (int i = 0; i < kSegments; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
    addVertex(m, {0.5f * std::cos(a), 0.5f * std::sin(a), 0});
  }
  // The modulo closes the circle: the last triangle joins corner 32 to corner 1. Going from i + 1
  // to i makes the disc face -z, like the quad.
  for (int i = 0; i < kSegments; ++i) m.indices.insert(m.indices.end(), {centre, 1 + (i + 1) % kSegments, 1 + i});
  return m;
}

TriangleMesh makeCube() {
  TriangleMesh m{"cube", {}, {}};
  // The bits of i pick the sides of x, y and z: 5 is binary 101, so +x, -y, +z. The face lists
  // below rely on this numbering.
  for (int i = 0; i < 8; ++i)
    addVertex(m, {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
  addQuad(m, 0, 2, 3, 1);  // -z
  addQuad(m, 4, 5, 7, 6);  // +z
  addQuad(m, 0, 4, 6, 2);  // -x
  addQuad(m, 1, 3, 7, 5);  // +x
  addQuad(m, 0, 1, 5, 4);  // -y
  addQuad(m, 2, 6, 7, 3);  // +y
  return m;
}

// Rings of latitude from the bottom pole to the top one; `stretch` lifts the upper half (capsules).
TriangleMesh makeRound(const char* name, int rings, int segments, float radius, float stretch) {
  TriangleMesh m{name, {}, {}};
  for (int r = 0; r <= rings; ++r) {
    const float lat = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
    // Rows below the middle go down by stretch and rows above go up, while a middle row stays at
    // 0. Radius 0.5 and stretch 0.5 thus reach from -1 to 1.
    const float y = radius * std::sin(lat) + (r * 2 < rings ? -stretch : (r * 2 > rings ? stretch : 0.0f));
    for (int s = 0; s < segments; ++s) {
      const float lon = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      addVertex(m, {radius * std::cos(lat) * std::cos(lon), y, radius * std::cos(lat) * std::sin(lon)});
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // Each row holds exactly `segments` corners, even at the poles where they coincide, so this
      // index works for every row. The bands at the poles therefore contain triangles without
      // area.
      const int a = r * segments + s, b = r * segments + (s + 1) % segments;
      addQuad(m, a, a + segments, b + segments, b);
    }
  return m;
}

TriangleMesh makeCylinder() {
  constexpr int kSegments = 24;
  TriangleMesh m{"cylinder", {}, {}};
  const int bottom = addVertex(m, {0, -1, 0});
  const int top = addVertex(m, {0, 1, 0});
  for (int s = 0; s < kSegments; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / kSegments;
    addVertex(m, {0.5f * std::cos(a), -1, 0.5f * std::sin(a)});
    addVertex(m, {0.5f * std::cos(a), 1, 0.5f * std::sin(a)});
  }
  for (int s = 0; s < kSegments; ++s) {
    // Corners 0 and 1 are the cap centres, then each step adds a low and a high one. For s = 23
    // these are 48 and 49, and the next pair wraps to 2 and 3.
    const int lo = 2 + 2 * s, hi = lo + 1;
    const int nextLo = 2 + 2 * ((s + 1) % kSegments), nextHi = nextLo + 1;
    addQuad(m, lo, hi, nextHi, nextLo);
    m.indices.insert(m.indices.end(), {bottom, lo, nextLo, top, nextHi, hi});
  }
  return m;
}

std::shared_ptr<const TriangleMesh> share(TriangleMesh m) { return std::make_shared<const TriangleMesh>(std::move(m)); }

}  // namespace

std::shared_ptr<const TriangleMesh> builtInMesh(MeshKind kind) {
  // Built once, on the first call. The order must match the numeric values of MeshKind, which
  // index it directly; a value past the end gives null.
  static const std::array<std::shared_ptr<const TriangleMesh>, 7> meshes = {
      share(makeQuad()),     share(makeDisc()),
      share(makeCube()),     share(makeCylinder()),
      share(makeRound("capsule", 12, 16, 0.5f, 0.5f)), share(makePlane()),
      share(makeRound("sphere", 12, 16, 0.5f, 0.0f))};
  const auto index = static_cast<std::size_t>(kind);
  return index < meshes.size() ? meshes[index] : nullptr;
}

std::shared_ptr<const TriangleMesh> parseObj(std::string_view text, const std::string& path) {
  // The drawing's reader, so a collider has exactly the shape that is drawn.
  const MeshData data = parseObjMeshData(text, path);
  auto mesh = std::make_shared<TriangleMesh>();
  mesh->name = path;
  mesh->vertices.reserve(data.vertices.size());
  for (const MeshVertex& v : data.vertices) mesh->vertices.push_back(v.position);
  mesh->indices.assign(data.indices.begin(), data.indices.end());
  return mesh;
}

}  // namespace engine
