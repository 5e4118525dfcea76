// A mesh file from the outside, through the one OBJ reader the drawing and the colliders share: refused
// with an AssetError, or read into triangles whose every index points at a vertex.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Assets.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/MeshData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const engine::MeshData mesh = engine::parseObjMeshData(text, "fuzz.obj");
    for (const auto index : mesh.indices)
      if (index >= mesh.vertices.size()) std::abort();
    std::size_t covered = 0;
    for (const auto& part : mesh.subMeshes) {
      if (part.firstIndex + part.indexCount > mesh.indices.size()) std::abort();
      covered += part.indexCount;
    }
    if (covered != mesh.indices.size()) std::abort();
    const auto collider = engine::parseObj(text, "fuzz.obj");
    if (collider->indices.size() != mesh.indices.size()) std::abort();
  } catch (const engine::AssetError&) {
  }
  return 0;
}
