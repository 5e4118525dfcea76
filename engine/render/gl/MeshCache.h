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
  std::vector<MeshData::SubMesh> subMeshes;
  /// Bounding sphere in the mesh's own space, for sorting by distance.
  glm::vec3 centre{0.0f};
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
