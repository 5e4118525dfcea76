#include "engine/physics/TriangleMesh.h"

#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

#include "engine/core/Assets.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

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
  for (int i = 0; i < kSegments; ++i) m.indices.insert(m.indices.end(), {centre, 1 + (i + 1) % kSegments, 1 + i});
  return m;
}

TriangleMesh makeCube() {
  TriangleMesh m{"cube", {}, {}};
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
    const float y = radius * std::sin(lat) + (r * 2 < rings ? -stretch : (r * 2 > rings ? stretch : 0.0f));
    for (int s = 0; s < segments; ++s) {
      const float lon = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      addVertex(m, {radius * std::cos(lat) * std::cos(lon), y, radius * std::cos(lat) * std::sin(lon)});
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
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
  static const std::array<std::shared_ptr<const TriangleMesh>, 7> meshes = {
      share(makeQuad()),     share(makeDisc()),
      share(makeCube()),     share(makeCylinder()),
      share(makeRound("capsule", 12, 16, 0.5f, 0.5f)), share(makePlane()),
      share(makeRound("sphere", 12, 16, 0.5f, 0.0f))};
  const auto index = static_cast<std::size_t>(kind);
  return index < meshes.size() ? meshes[index] : nullptr;
}

namespace {

std::string_view nextToken(std::string_view& line) {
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

}  // namespace

std::shared_ptr<const TriangleMesh> parseObj(std::string_view text, const std::string& path) {
  auto mesh = std::make_shared<TriangleMesh>();
  mesh->name = path;
  int lineNumber = 0;
  while (!text.empty()) {
    const auto eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    ++lineNumber;
    auto fail = [&](const std::string& problem) {
      throw AssetError("mesh \"" + path + "\" line " + std::to_string(lineNumber) + ": " + problem);
    };
    const std::string_view keyword = nextToken(line);
    if (keyword == "v") {
      glm::vec3 v{0.0f};
      for (int i = 0; i < 3; ++i) {
        const std::string_view token = nextToken(line);
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v[i]);
        if (token.empty() || ec != std::errc() || end != token.data() + token.size() || !std::isfinite(v[i]))
          fail("a vertex needs three finite numbers");
      }
      mesh->vertices.push_back(v);
    } else if (keyword == "f") {
      std::vector<int> face;
      for (std::string_view token = nextToken(line); !token.empty(); token = nextToken(line)) {
        const std::string_view first = token.substr(0, token.find('/'));
        int index = 0;
        const auto [end, ec] = std::from_chars(first.data(), first.data() + first.size(), index);
        if (first.empty() || ec != std::errc() || end != first.data() + first.size() || index == 0)
          fail("a face corner \"" + std::string(token) + "\" is not a vertex number");
        const int count = static_cast<int>(mesh->vertices.size());
        const int resolved = index > 0 ? index - 1 : count + index;
        if (resolved < 0 || resolved >= count)
          fail("vertex " + std::to_string(index) + " is not defined before this face");
        face.push_back(resolved);
      }
      if (face.size() < 3) fail("a face needs at least three corners");
      for (std::size_t i = 1; i + 1 < face.size(); ++i)
        mesh->indices.insert(mesh->indices.end(), {face[0], face[i], face[i + 1]});
    }
  }
  return mesh;
}

}  // namespace engine
