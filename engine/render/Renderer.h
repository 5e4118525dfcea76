#pragma once
// Renderers: what an object looks like. A renderer draws its mesh with its materials; reading material()
// gives the renderer its own copy of the first material, so changing it changes only this renderer.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
 public:
  static constexpr bool kLiveSet = true;  // the world keeps their live set (World::componentSet)
  /// Level data: the materials as authored, shared between every renderer that names them.
  std::vector<std::shared_ptr<const Material>> sharedMaterials;
  /// Drawn later (on top) within the same render queue when greater.
  int sortingOrder = 0;

  /// This renderer's own copy of its first material (made on first use); a default one if none is set.
  Material& material();
  /// Replaces the first material with a shared one (the renderer's own copy is dropped).
  void setSharedMaterial(std::shared_ptr<const Material> m);
  std::shared_ptr<const Material> sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
  }
  /// The material drawn for slot `index`: the renderer's own copy where there is one.
  const Material* drawnMaterial(std::size_t index = 0) const;
  bool hasOwnMaterial() const { return own_ != nullptr; }

 private:
  std::shared_ptr<Material> own_;
};

enum class MeshKind { Quad, Disc, Cube, Cylinder, Capsule, Plane, Sphere, File };

/// Level-data names of the mesh kinds (renderers and mesh colliders).
constexpr auto enumEntries(MeshKind) {
  return std::array{std::pair{"quad", MeshKind::Quad},         std::pair{"disc", MeshKind::Disc},
                    std::pair{"cube", MeshKind::Cube},         std::pair{"cylinder", MeshKind::Cylinder},
                    std::pair{"capsule", MeshKind::Capsule},   std::pair{"plane", MeshKind::Plane},
                    std::pair{"sphere", MeshKind::Sphere},     std::pair{"file", MeshKind::File}};
}


/// A built-in mesh (or a mesh file) drawn with the renderer's materials. The quad and disc lie in the
/// object's XY plane facing -Z; the plane lies in XZ facing +Y (10 × 10 units at scale 1).
class MeshRenderer final : public Renderer {
 public:
  MeshKind mesh = MeshKind::Quad;
  /// For MeshKind::File: a path under the assets folder (a small OBJ file).
  std::string meshFile;
};

}  // namespace engine
