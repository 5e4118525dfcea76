#include "engine/render/gl/MeshCache.h"

#include <cstddef>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine::gl {

std::unique_ptr<GpuMesh> MeshCache::upload(const MeshData& data) {
  auto mesh = std::make_unique<GpuMesh>();
  mesh->vao = makeVertexArray();
  mesh->vertices = makeBuffer();
  mesh->indices = makeBuffer();
  mesh->subMeshes = data.subMeshes;
  glm::vec3 lo(0.0f), hi(0.0f);
  if (!data.vertices.empty()) lo = hi = data.vertices.front().position;
  for (const auto& v : data.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  mesh->centre = (lo + hi) * 0.5f;
  glBindVertexArray(mesh->vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, mesh->vertices.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->indices.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glBindVertexArray(0);
  return mesh;
}

const GpuMesh* MeshCache::get(MeshKind kind, const std::string& file) {
  if (kind != MeshKind::File) {
    auto& slot = builtIn_[static_cast<std::size_t>(kind)];
    if (!slot) slot = upload(builtInMeshData(kind));
    return slot.get();
  }
  if (auto it = files_.find(file); it != files_.end()) return it->second.get();
  auto& slot = files_[file];
  if (file.empty()) {
    log::warning("A mesh renderer of kind \"file\" names no meshFile; it draws nothing");
    return nullptr;
  }
  try {
    slot = upload(parseObjMeshData(assets_.readText(file), file));
  } catch (const std::exception& e) {
    log::warning(std::string("Mesh not drawn: ") + e.what());
  }
  return slot.get();
}

}  // namespace engine::gl
