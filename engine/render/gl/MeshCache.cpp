/*
 * Uploads meshes to the GPU the first time they are asked for and hands out pointers to the kept
 * copies. Built-in shapes are kept by kind and files by name, and both go through upload(), which
 * also measures a bounding sphere and, where it saves vertices, builds a second copy with shared
 * corners.
 */
#include "engine/render/gl/MeshCache.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine::gl {

namespace {

// The vertex array must be bound first, because it records the index buffer and attribute layout;
// it is unbound last so that later bindings do not change it. Locations 0 to 2 match the mesh
// shaders.
void fill(const VertexArray& vao, const Buffer& vertices, const Buffer& indices, const std::vector<MeshVertex>& vs,
          const std::vector<std::uint32_t>& is) {
  glBindVertexArray(vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, vertices.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vs.size() * sizeof(MeshVertex)), vs.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(is.size() * sizeof(std::uint32_t)), is.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glBindVertexArray(0);
}

}  // namespace

std::unique_ptr<GpuMesh> MeshCache::upload(const MeshData& data) {
  auto mesh = std::make_unique<GpuMesh>();
  mesh->vao = makeVertexArray();
  mesh->vertices = makeBuffer();
  mesh->indices = makeBuffer();
  mesh->subMeshes = data.subMeshes;
  // The sphere is centred on the bounding box: points at x = 0 and x = 2 give centre 1 and radius
  // 1. An empty mesh stays at the origin.
  glm::vec3 lo(0.0f), hi(0.0f);
  if (!data.vertices.empty()) lo = hi = data.vertices.front().position;
  for (const auto& v : data.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  mesh->centre = (lo + hi) * 0.5f;
  for (const auto& v : data.vertices) mesh->radius = std::max(mesh->radius, glm::length(v.position - mesh->centre));
  fill(mesh->vao, mesh->vertices, mesh->indices, data.vertices, data.indices);

  std::vector<MeshVertex> welded;
  std::vector<std::uint32_t> remap(data.vertices.size());
  std::map<std::array<float, 5>, std::uint32_t> seen;
  for (std::size_t i = 0; i < data.vertices.size(); ++i) {
    const MeshVertex& v = data.vertices[i];
    // Vertices equal in position and texture coordinates become one, whatever their normals, so
    // this copy suits only drawing that ignores normals. If vertex 2 repeats vertex 0, remap is 0,
    // 1, 0.
    const auto [at, fresh] = seen.try_emplace({v.position.x, v.position.y, v.position.z, v.uv.x, v.uv.y},
                                              static_cast<std::uint32_t>(welded.size()));
    if (fresh) welded.push_back(v);
    remap[i] = at->second;
  }
  if (welded.size() < data.vertices.size()) {
    std::vector<std::uint32_t> indices(data.indices.size());
    // Index order and count stay the same, so the sub-mesh ranges fit both copies.
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = remap[data.indices[i]];
    mesh->weldedVao = makeVertexArray();
    mesh->weldedVertices = makeBuffer();
    mesh->weldedIndices = makeBuffer();
    fill(mesh->weldedVao, mesh->weldedVertices, mesh->weldedIndices, welded, indices);
  }
  return mesh;
}

const GpuMesh* MeshCache::get(MeshKind kind, const std::string& file) {
  if (kind != MeshKind::File) {
    auto& slot = builtIn_[static_cast<std::size_t>(kind)];
    if (!slot) slot = upload(builtInMeshData(kind));
    return slot.get();
  }
  if (auto it = files_.find(file); it != files_.end()) return it->second.get();
  // The empty entry is made before loading, so a failed or unnamed file is warned about once and
  // later calls return null without trying again.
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
