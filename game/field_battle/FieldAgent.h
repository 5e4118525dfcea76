#pragma once
// The navigation agent the field soldiers walk with: the engine's NavMeshAgent where the engine has it.
// Without it, StraightAgent stands in with the same operations: it walks straight toward its destination
// over the ground at the agent's speed in each physics step, turning toward where it goes.
#if __has_include("engine/nav/NavMeshAgent.h")
#include "engine/nav/NavMeshAgent.h"
namespace game {
using FieldAgent = engine::NavMeshAgent;
inline constexpr bool kFieldAgentIsStandIn = false;
}  // namespace game
#else
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace game {

class StraightAgent final : public engine::Behaviour {
 public:
  // Level data (the names the engine's agent takes).
  float speed = 3.5f;            // world units per second
  float angularSpeed = 120.0f;   // degrees per second
  float acceleration = 8.0f;     // world units per second²
  float stoppingDistance = 0.0f; // world units
  float radius = 0.5f;
  float height = 2.0f;
  bool autoBraking = true;
  int avoidancePriority = 50;

  void awake() override { destination_ = transform().position(); }
  void fixedUpdate() override;

  bool setDestination(const glm::vec3& target) {
    destination_ = target;
    hasPath_ = true;
    return true;
  }
  glm::vec3 destination() const { return destination_; }
  bool isStopped() const { return stopped_; }
  void setIsStopped(bool stopped) { stopped_ = stopped; }
  glm::vec3 velocity() const { return velocity_; }
  glm::vec3 desiredVelocity() const { return velocity_; }
  float remainingDistance() const;
  bool hasPath() const { return hasPath_; }
  bool pathPending() const { return false; }
  bool warp(const glm::vec3& position);
  void resetPath() { hasPath_ = false; destination_ = transform().position(); }
  bool isOnNavMesh() const { return true; }

 private:
  glm::vec3 destination_{0.0f};
  glm::vec3 velocity_{0.0f};
  bool stopped_ = false;
  bool hasPath_ = false;
};

using FieldAgent = StraightAgent;
inline constexpr bool kFieldAgentIsStandIn = true;

}  // namespace game
#endif
