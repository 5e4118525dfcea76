#pragma once
// An agent that walks its object over the scene's navigation mesh. The world's NavCrowd moves every
// enabled agent once per frame in game time (a time scale of 0 freezes them), turns it toward its motion
// and keeps it clear of the other agents. Units: world units, seconds of game time, degrees.
#include <array>
#include <cstdint>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class NavCrowd;
namespace nav::detail {
struct CrowdImpl;
}

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

enum class ObstacleAvoidanceType {
  NoObstacleAvoidance,
  LowQualityObstacleAvoidance,
  MedQualityObstacleAvoidance,
  GoodQualityObstacleAvoidance,
  HighQualityObstacleAvoidance
};

constexpr auto enumEntries(ObstacleAvoidanceType) {
  return std::array{std::pair{"NoObstacleAvoidance", ObstacleAvoidanceType::NoObstacleAvoidance},
                    std::pair{"LowQualityObstacleAvoidance", ObstacleAvoidanceType::LowQualityObstacleAvoidance},
                    std::pair{"MedQualityObstacleAvoidance", ObstacleAvoidanceType::MedQualityObstacleAvoidance},
                    std::pair{"GoodQualityObstacleAvoidance", ObstacleAvoidanceType::GoodQualityObstacleAvoidance},
                    std::pair{"HighQualityObstacleAvoidance", ObstacleAvoidanceType::HighQualityObstacleAvoidance}};
}

class NavMeshAgent : public Component {
 public:
  static constexpr bool kLiveSet = true;  // the world keeps their live set (World::componentSet)
  // Level data. Changes take effect at the next crowd step.
  float speed = 3.5f;            // world units per second
  float angularSpeed = 120.0f;   // degrees per second
  float acceleration = 8.0f;     // world units per second²
  float stoppingDistance = 0.0f; // world units
  float radius = 0.5f, height = 2.0f;
  /// Slow down before the stopping distance instead of braking inside it.
  bool autoBraking = true;
  ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
  /// An agent more important than all its neighbours keeps its line; they give way.
  int avoidancePriority = 50;    // 0 most important … 99 least

  /// Walks to the mesh point nearest `target` (searched up to 25 units away). Setting it every frame
  /// toward a moving target is cheap: a small move adjusts the path, a large one plans it again.
  /// False when no point of the mesh is near, or the agent is not on the mesh; the old path then stays.
  bool setDestination(const glm::vec3& target);
  /// The destination as last given (the agent's position when it has none).
  glm::vec3 destination() const;
  /// A stopped agent stands (decelerating) but keeps its path; moving on again resumes it.
  bool isStopped() const;
  void setIsStopped(bool stopped);
  /// The velocity of the last crowd step, and the one the agent wanted before avoiding others.
  glm::vec3 velocity() const;
  glm::vec3 desiredVelocity() const;
  /// Distance along the path to its end (its first corners exactly, straight on from there); 0 without a path.
  float remainingDistance() const;
  bool hasPath() const;
  bool pathPending() const;
  NavMeshPathStatus pathStatus() const;
  /// Moves the agent (and its object) to the mesh point nearest `position` without walking; the path is
  /// dropped and planned again from there. False when no point of the mesh is near.
  bool warp(const glm::vec3& position);
  /// Drops the path and the destination; the agent stands.
  void resetPath();
  bool isOnNavMesh() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  ~NavMeshAgent() override;

 private:
  friend class NavCrowd;
  friend struct nav::detail::CrowdImpl;
  NavCrowd* crowd_ = nullptr;
  /// Place in the crowd's list of agents; -1 while out of the crowd.
  int slot_ = -1;
};

}  // namespace engine
