#pragma once
// Meshes on the GPU: the built-in shapes, made once, and mesh files by asset path. A file that cannot be
// read is reported once and draws nothing.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/MeshData.h"
#include "engine/render/gl/GlObjects.h"

namespace engine {
class Assets;
}

namespace engine::gl {

struct GpuMesh {
  VertexArray vao;
  Buffer vertices, indices;
  /// The same triangles with the corners that differ only in their normal made one: what the flat-lit
  /// program draws (it works the faces' normals out itself), a third of the vertices of a box. Empty
  /// when no corner is shared; then `vao` is drawn.
  VertexArray weldedVao;
  Buffer weldedVertices, weldedIndices;
  std::vector<MeshData::SubMesh> subMeshes;
  /// Bounding sphere in the mesh's own space, for sorting by distance.
  glm::vec3 centre{0.0f};
  float radius = 0.0f;

  /// The vertex array to draw with the flat-lit program or with the others.
  GLuint vertexArray(bool flat) const { return flat && weldedVao ? weldedVao.get() : vao.get(); }
};

class MeshCache {
 public:
  explicit MeshCache(Assets& assets) : assets_(assets) {}
  /// The mesh a renderer draws; nullptr when there is nothing to draw.
  const GpuMesh* get(MeshKind kind, const std::string& file);

 private:
  static std::unique_ptr<GpuMesh> upload(const MeshData& data);

  Assets& assets_;
  std::array<std::unique_ptr<GpuMesh>, 8> builtIn_;
  std::unordered_map<std::string, std::unique_ptr<GpuMesh>> files_;
};

}  // namespace engine::gl
