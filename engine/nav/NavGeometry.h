#pragma once
// The input of a navigation mesh build: the world-space triangles of every navigation source, each
// marked walkable or obstacle, and a hash of them with the build settings (what a baked file must match).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavMeshSurface.h"

namespace engine {

class GameObject;
class NavMeshSource;

struct NavInputGeometry {
  /// x, y, z of each vertex.
  std::vector<float> vertices;
  /// Three vertex indices per triangle, wound counter-clockwise seen from the side that faces out.
  std::vector<int> triangles;
  /// Per triangle: 1 for obstacle geometry, 0 for walkable ground.
  std::vector<std::uint8_t> obstacle;
  /// Each obstacle shape (one collider or mesh) as its first vertex and its vertex count: the build cuts
  /// the ground under the shape's whole footprint, so a large hollow shape leaves no island inside.
  std::vector<std::pair<int, int>> obstacleShapes;

  std::size_t triangleCount() const { return triangles.size() / 3; }
  /// Adds a triangle list (local coordinates) placed by `toWorld`.
  void add(const std::vector<glm::vec3>& localVertices, const std::vector<int>& indices, const glm::mat4& toWorld,
           bool isObstacle);
};

/// Adds the triangles of one source: its object's solid colliders, or its mesh renderer when it has none.
/// Returns a problem to log (empty when none), naming the object.
std::string addSourceGeometry(const NavMeshSource& source, NavInputGeometry& out);

/// A 64-bit hash of the triangles, their marks and the settings.
std::uint64_t hashNavInput(const NavInputGeometry& geometry, const NavBuildSettings& settings);

/// "Root/Child/Object", for log lines.
std::string navObjectPath(const GameObject& object);

}  // namespace engine
