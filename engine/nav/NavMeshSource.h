#pragma once
// Marks an object's geometry as input of the scene's navigation mesh: walkable ground, or an obstacle
// whose footprint (grown by the agent radius) is cut out of the mesh. The triangles come from the
// object's own solid colliders, or, with none, from its mesh renderer.
#include <array>
#include <utility>

#include "engine/core/Component.h"

namespace engine {

enum class NavMeshSourceKind { Walkable, Obstacle };

constexpr auto enumEntries(NavMeshSourceKind) {
  return std::array{std::pair{"walkable", NavMeshSourceKind::Walkable},
                    std::pair{"obstacle", NavMeshSourceKind::Obstacle}};
}

class NavMeshSource final : public Component {
 public:
  /// Level data.
  NavMeshSourceKind kind = NavMeshSourceKind::Walkable;

  ~NavMeshSource() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};

}  // namespace engine
