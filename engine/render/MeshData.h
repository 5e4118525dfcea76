#pragma once
// Triangle meshes on the CPU: the built-in shapes and small OBJ files. The window uploads them; nothing
// here needs a GPU. Coordinates are the world's (left-handed, y up); texture v = 0 is the picture's bottom.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace engine {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  /// Index ranges drawn with material slot 0, 1, ... (one range covering everything for built-ins).
  struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
  };
  std::vector<SubMesh> subMeshes;
};

/// A built-in shape at scale 1: quad and disc 1 unit across in XY facing -Z; cube 1 unit; cylinder and
/// capsule 2 high and 1 across along Y; sphere 1 across; plane 10 × 10 in XZ facing +Y.
MeshData builtInMeshData(MeshKind kind);

/// The game's one OBJ reader, for drawing and for mesh colliders alike: v, vt, vn, f (polygons, fanned;
/// corners v, v/vt, v//vn, v/vt/vn, negative numbers counting back), usemtl groups; other lines are
/// skipped. Turns the file's right-handed coordinates into the world's left-handed ones by mirroring x.
/// Throws AssetError naming `path` and the line for a number that is not finite, a face corner that is
/// not a vertex number or refers to one not defined before it, a face of fewer than three corners, and a
/// file with no face at all.
MeshData parseObjMeshData(std::string_view text, const std::string& path);

}  // namespace engine
