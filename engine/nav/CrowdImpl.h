#pragma once
// Inside the world's crowd: the Detour objects, each agent's record and the crowd's step. Included only by
// the navigation module's own sources; nothing outside engine/nav sees a Detour type.
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/NavCrowd.h"

namespace engine::nav::detail {

inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// How far from the mesh a destination may lie and still count as near (horizontally; and up or down).
inline constexpr float kDestinationReach = 25.0f;
// How far from the mesh an agent may be created, or warped to, and still be placed on it.
inline constexpr float kPlacementReach = 2.0f;
// A destination that moved less than this from where its last full search went (or less than half the way
// to it) only moves the path's end.
inline constexpr float kRetargetFar = 6.0f;
// A destination this close to its mesh point is on the mesh.
inline constexpr float kOnMeshGap = 0.1f;
// An agent that got no closer than this over kStuckSeconds plans its path again.
inline constexpr float kStuckProgress = 0.3f;
inline constexpr float kStuckSeconds = 2.0f;

struct MeshDeleter {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
  void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};
template <class T>
using DetourPtr = std::unique_ptr<T, MeshDeleter>;

inline glm::vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }
inline float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
inline bool isFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

inline std::string describe(const glm::vec3& p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return text;
}

struct AgentState {
  NavMeshAgent* agent = nullptr;
  /// The agent's object's transform (read and written every step).
  Transform* transform = nullptr;
  /// DetourCrowd's index; -1 while the agent is not on the mesh.
  int idx = -1;
  bool warnedOffMesh = false;
  bool hasDestination = false;
  /// The destination as the game gave it.
  glm::vec3 requested{0.0f};
  /// What the last full search was for, and how far its mesh point lay from it.
  glm::vec3 searchedFor{kNaN};
  float searchGap = 0.0f;
  bool searchQueued = false;
  /// The destination changed while DetourCrowd was searching for the old one.
  bool retargetWhenReady = false;
  /// The corridor once led somewhere (hasPath stays true while a new search runs).
  bool hadPath = false;
  /// The destination lies off the mesh: the path ends at its nearest point.
  bool offMesh = false;
  bool stopped = false;
  /// Inside the stopping distance: standing until the destination moves away.
  bool arrived = false;
  /// The object's position as the crowd last wrote it; a different one was set by game code (a warp).
  glm::vec3 written{kNaN};
  float stuckTime = 0.0f;
  float stuckBest = std::numeric_limits<float>::infinity();
};

struct CrowdImpl {
  World& world;
  int sceneListener = 0;

  std::vector<NavMeshSource*> sources;
  std::vector<NavMeshSurface*> surfaces;
  bool meshDirty = true;
  NavMeshInfo info;
  NavBuildSettings settings;
  DetourPtr<dtNavMesh> mesh;
  DetourPtr<dtNavMeshQuery> query;
  DetourPtr<dtCrowd> crowd;
  dtQueryFilter filter;

  std::vector<std::unique_ptr<AgentState>> agents;
  std::deque<AgentState*> searchQueue;
  std::uint64_t searches = 0;

  explicit CrowdImpl(World& w) : world(w) {}

  AgentState* stateOf(const NavMeshAgent& agent) const {
    if (agent.slot_ < 0 || agent.slot_ >= static_cast<int>(agents.size())) return nullptr;
    return agents[static_cast<std::size_t>(agent.slot_)].get();
  }
  const dtCrowdAgent* crowdAgent(const AgentState& s) const {
    return s.idx >= 0 && crowd ? crowd->getAgent(s.idx) : nullptr;
  }
  dtCrowdAgent* editable(const AgentState& s) { return s.idx >= 0 && crowd ? crowd->getEditableAgent(s.idx) : nullptr; }

  // The mesh.
  void build();
  bool nearest(const glm::vec3& point, const glm::vec3& halfExtents, dtPolyRef& ref, glm::vec3& out) const {
    if (!query) return false;
    float p[3];
    const float c[3] = {point.x, point.y, point.z};
    const float e[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    if (dtStatusFailed(query->findNearestPoly(c, e, &filter, &ref, p)) || ref == 0) return false;
    out = vec(p);
    return true;
  }
  bool nearestDestination(const AgentState& s, const glm::vec3& target, dtPolyRef& ref, glm::vec3& out) const {
    const NavMeshAgent& a = *s.agent;
    const glm::vec3 close(a.radius * 2.0f + 0.5f, a.height + 0.5f, a.radius * 2.0f + 0.5f);
    return nearest(target, close, ref, out) || nearest(target, glm::vec3(kDestinationReach), ref, out);
  }

  // Agents.
  dtCrowdAgentParams paramsFor(const NavMeshAgent& a) const {
    dtCrowdAgentParams p{};
    p.radius = std::max(a.radius, 0.01f);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    p.collisionQueryRange = p.radius * 8.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (a.obstacleAvoidanceType != ObstacleAvoidanceType::NoObstacleAvoidance) {
      p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
      p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(a.obstacleAvoidanceType) - 1);
    }
    return p;
  }
  void place(AgentState& s);
  void unplace(AgentState& s) {
    if (s.idx >= 0 && crowd) crowd->removeAgent(s.idx);
    s.idx = -1;
  }
  void queueSearch(AgentState& s) {
    if (s.searchQueued) return;
    s.searchQueued = true;
    searchQueue.push_back(&s);
  }
  void unqueue(AgentState& s) {
    if (!s.searchQueued) return;
    s.searchQueued = false;
    std::erase(searchQueue, &s);
  }
  bool retarget(AgentState& s, dtCrowdAgent& ag, const glm::vec3& target);
  void startSearches();
  bool outranksNeighbours(const AgentState& s, const dtCrowdAgent& ag) const;
  bool onCollisionCourse(const dtCrowdAgent& ag, const dtCrowdAgentParams& params) const;
  void prepare(AgentState& s, float dt);
  void writeBack(AgentState& s, float dt);
  float remaining(const AgentState& s) const;
  void step(float dt);
};

}  // namespace engine::nav::detail
