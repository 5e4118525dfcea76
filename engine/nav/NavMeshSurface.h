#pragma once
// The build settings of a scene's navigation mesh. One surface per scene; with none, the defaults below
// are used. Lengths are world units, the slope is degrees.
#include "engine/core/Component.h"

namespace engine {

/// Recast's settings, as a surface gives them to the build.
struct NavBuildSettings {
  float cellSize = 0.2f;
  float cellHeight = 0.2f;
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;
  float minRegionArea = 2.0f;
};

class NavMeshSurface final : public Component {
 public:
  // Level data.
  /// Size of one voxel across (x and z) and up (y).
  float cellSize = 0.2f;
  float cellHeight = 0.2f;
  /// The agents the mesh is cut for: walls are kept `agentRadius` away, roofs at least `agentHeight` high.
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  /// Highest step an agent walks up.
  float agentMaxClimb = 0.4f;
  /// Steepest ground that is still walkable, in degrees.
  float agentMaxSlope = 45.0f;
  /// Islands smaller than this many square units are dropped.
  float minRegionArea = 2.0f;

  /// The fields, each one out of range replaced by its default (with a log line naming the object).
  NavBuildSettings settings() const;

  ~NavMeshSurface() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};

}  // namespace engine
