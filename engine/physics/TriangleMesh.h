#pragma once
// Triangle lists for mesh colliders: the built-in mesh kinds and small OBJ files under the assets folder.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace engine {

/// Vertices and triangles (three indices each) in the mesh's own units.
struct TriangleMesh {
  std::string name;
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;

  std::size_t triangleCount() const { return indices.size() / 3; }
};

/// The shared mesh of a built-in kind, with the sizes MeshRenderer draws: the plane 10 × 10 in XZ facing
/// +Y; the quad 1 × 1 and the disc of diameter 1 in XY facing -Z; the cube and sphere of size 1; the
/// cylinder and capsule of diameter 1 and height 2 along Y. Null for MeshKind::File.
std::shared_ptr<const TriangleMesh> builtInMesh(MeshKind kind);

/// The triangles of an OBJ text, read by the drawing's reader (parseObjMeshData: the same checks, the same
/// mirrored x), so a collider matches what is drawn. Throws AssetError naming `path` and the line.
std::shared_ptr<const TriangleMesh> parseObj(std::string_view text, const std::string& path);

}  // namespace engine
