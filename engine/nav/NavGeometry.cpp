/*
 * Turns scene objects into one flat triangle list for the navigation mesh build. addSourceGeometry
 * picks an object's shapes, places them in world space and appends them through
 * NavInputGeometry::add, so many sources share one vertex array with shifted indices. hashNavInput
 * then folds those arrays and the build settings into one number, by which two inputs can be
 * compared. The order of the calls counts: the same sources added in another order give another
 * hash.
 */
#include "engine/nav/NavGeometry.h"

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// 64-bit FNV-1a. The state carries over between calls, so the order of the calls is part of the
// result.
class Fnv {
 public:
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
  }
  // Reads the object's raw memory, so T must be plain data without pointers or padding for equal
  // values to hash alike.
  template <class T>
  void value(const T& v) { bytes(&v, sizeof v); }
  std::uint64_t get() const { return h_; }

 private:
  std::uint64_t h_ = 14695981039346656037ull;
};

// Returns null with `problem` set on failure. Load exceptions end here, so one unreadable file
// does not stop the other colliders from being added.
std::shared_ptr<const TriangleMesh> meshOf(const GameObject& object, MeshKind kind, const std::string& file,
                                           std::string& problem) {
  if (kind != MeshKind::File) return builtInMesh(kind);
  if (file.empty()) {
    problem = "mesh \"file\" needs a meshFile";
    return nullptr;
  }
  try {
    return object.world()->assets().load<TriangleMesh>(file);
  } catch (const std::exception& e) {
    problem = e.what();
    return nullptr;
  }
}

}  // namespace

void NavInputGeometry::add(const std::vector<glm::vec3>& localVertices, const std::vector<int>& indices,
                           const glm::mat4& toWorld, bool isObstacle) {
  // Indices are local to the added mesh: after 8 earlier vertices, base is 8 and local index 3
  // becomes 11.
  const int base = static_cast<int>(vertices.size() / 3);
  for (const glm::vec3& v : localVertices) {
    const glm::vec3 w = glm::vec3(toWorld * glm::vec4(v, 1.0f));
    vertices.insert(vertices.end(), {w.x, w.y, w.z});
  }
  // A mirroring transform turns the winding over; turn it back so "up" stays up.
  const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.0f;
  const int count = static_cast<int>(localVertices.size());
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // A triangle naming a missing vertex is dropped before its mark is pushed, which keeps
    // `obstacle` at one entry per triangle.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    if (mirrored) triangles.insert(triangles.end(), {base + a, base + c, base + b});
    else triangles.insert(triangles.end(), {base + a, base + b, base + c});
    obstacle.push_back(isObstacle ? 1 : 0);
  }
  if (isObstacle && count > 0) obstacleShapes.emplace_back(base, count);
}

std::string addSourceGeometry(const NavMeshSource& source, NavInputGeometry& out) {
  const GameObject& object = source.gameObject();
  const glm::mat4 toWorld = object.transform().localToWorldMatrix();
  const bool isObstacle = source.kind == NavMeshSourceKind::Obstacle;
  std::string problem;
  bool any = false;
  auto addMesh = [&](const TriangleMesh& mesh, const glm::mat4& local) {
    out.add(mesh.vertices, mesh.indices, toWorld * local, isObstacle);
    any = true;
  };
  for (const auto& component : object.components()) {
    const auto* collider = dynamic_cast<const Collider*>(component.get());
    // Triggers and disabled colliders block nothing, so they add no geometry; an object with no
    // others falls through to its renderer.
    if (!collider || collider->isTrigger || !collider->enabled()) continue;
    const glm::mat4 centre = glm::translate(glm::mat4(1.0f), collider->center);
    if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
      addMesh(*builtInMesh(MeshKind::Cube), glm::scale(centre, box->size));
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(collider)) {
      addMesh(*builtInMesh(MeshKind::Sphere), glm::scale(centre, glm::vec3(sphere->radius * 2.0f)));
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(collider)) {
      // The built-in capsule is 1 across and 2 high along y.
      glm::mat4 m = centre;
      if (capsule->direction == 0) m = glm::rotate(m, glm::radians(90.0f), glm::vec3(0, 0, 1));
      if (capsule->direction == 2) m = glm::rotate(m, glm::radians(90.0f), glm::vec3(1, 0, 0));
      // The height is held to at least the diameter: radius 0.5 with height 0.4 gives across 1 and
      // a y scale of 0.5, a capsule 1 high.
      const float across = capsule->radius * 2.0f;
      addMesh(*builtInMesh(MeshKind::Capsule), glm::scale(m, glm::vec3(across, std::max(capsule->height, across) / 2.0f, across)));
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(collider)) {
      if (auto triangles = meshOf(object, mesh->mesh, mesh->meshFile, problem)) addMesh(*triangles, centre);
    }
  }
  // The renderer stands in only when no collider was added and none failed; a collider mesh that
  // fails to load is reported rather than replaced by the visible mesh.
  if (!any && problem.empty()) {
    if (const auto* renderer = object.getComponent<MeshRenderer>()) {
      if (auto triangles = meshOf(object, renderer->mesh, renderer->meshFile, problem))
        addMesh(*triangles, glm::mat4(1.0f));
    } else {
      problem = "no solid collider and no mesh renderer: it adds nothing to the navigation mesh";
    }
  }
  // A problem can be returned even though other colliders of the object were added to `out`.
  if (!problem.empty()) return "NavMeshSource on \"" + navObjectPath(object) + "\": " + problem;
  return {};
}

std::uint64_t hashNavInput(const NavInputGeometry& geometry, const NavBuildSettings& settings) {
  // Raised whenever the build itself changes, so that files baked by an older one count as stale.
  constexpr std::uint32_t kBuildVersion = 2;
  Fnv h;
  h.value(kBuildVersion);
  h.value(settings);
  // Lengths go in ahead of the arrays so that data moving from one array to the next changes the
  // hash. The marks need none, as their count follows from the triangles.
  h.value(geometry.vertices.size());
  h.bytes(geometry.vertices.data(), geometry.vertices.size() * sizeof(float));
  h.value(geometry.triangles.size());
  h.bytes(geometry.triangles.data(), geometry.triangles.size() * sizeof(int));
  h.bytes(geometry.obstacle.data(), geometry.obstacle.size());
  h.value(geometry.obstacleShapes.size());
  h.bytes(geometry.obstacleShapes.data(), geometry.obstacleShapes.size() * sizeof(geometry.obstacleShapes[0]));
  return h.get();
}

std::string navObjectPath(const GameObject& object) {
  std::string path = object.name();
  // Walks up the parents, putting each name in front: "Object", then "Child/Object", then
  // "Root/Child/Object".
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

}  // namespace engine
