#pragma once
// The navigation of one world: the scene's navigation mesh and one DetourCrowd crowd that moves every
// enabled NavMeshAgent. No Recast or Detour type leaves engine/nav.
//
// The mesh is built from the enabled NavMeshSource objects with the scene's NavMeshSurface settings when
// the scene has loaded (or at the first need, for worlds made in code), or read from the scene's baked
// file when that still matches the geometry. Sources switched on or off later rebuild it at the next step.
//
// Once per frame, before the start pass, the crowd steps every agent by the frame's game time (in steps of
// at most 1/20 s; nothing moves while the time scale is 0) and writes positions and turns back to the
// agents' objects. New path searches are handed to DetourCrowd at most kSearchesPerFrame per frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

class NavMeshSource;
class NavMeshSurface;

namespace nav::detail {
struct CrowdImpl;
}

/// How the running mesh came to be.
struct NavMeshInfo {
  bool built = false;
  /// Read from the scene's baked file rather than built.
  bool fromBakedFile = false;
  int polygons = 0;
  double buildMilliseconds = 0.0;
  std::uint64_t inputHash = 0;
  /// Why there is no mesh, when there is none.
  std::string problem;
};

/// Lines to draw for --nav-debug, in world space.
struct NavDebugLines {
  std::vector<glm::vec3> meshTriangles;  // triples: the walkable polygons
  std::vector<glm::vec3> meshEdges;   // pairs: polygon outlines
  std::vector<glm::vec3> pathLines;   // pairs: each agent's position through its corners
  std::vector<glm::vec3> corners;     // points: the corners agents steer to
  std::vector<glm::vec3> agents;      // points: agent positions
};

class NavCrowd final : public System {
 public:
  /// Agents one crowd holds; more are logged and left standing.
  static constexpr int kMaxAgents = 4096;
  /// Full path searches handed to DetourCrowd per frame; the rest wait their turn.
  static constexpr int kSearchesPerFrame = 48;
  /// Longest crowd step, seconds of game time; a longer frame is cut into steps of this size.
  static constexpr float kMaxStep = 0.05f;

  explicit NavCrowd(World& world);
  ~NavCrowd() override;
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  /// The world's crowd, added to its systems on first use.
  static NavCrowd& of(World& world);

  void beginFrame(World& world) override;

  /// Builds (or reads) the mesh now if sources or settings changed since it was made.
  void ensureMesh();
  /// Forgets the mesh; the next need builds it again.
  void invalidateMesh();
  const NavMeshInfo& meshInfo();
  /// The file a scene's mesh is baked to, under the assets folder.
  static std::string bakedFilePath(const std::string& sceneName);
  /// Builds the running scene's mesh and writes it to its baked file. Returns a problem (empty on success).
  std::string bake();

  /// The nearest mesh point within `searchRadius` horizontally (and as far up and down); false when none.
  bool samplePosition(const glm::vec3& point, float searchRadius, glm::vec3& out);

  std::size_t agentCount() const;
  /// Full path searches handed to DetourCrowd since the world began.
  std::uint64_t searchesStarted() const;
  NavDebugLines debugLines();
  /// Draw the debug lines (set by --nav-debug).
  bool debugDraw = false;

  // Called by the components.
  void add(NavMeshAgent& agent);
  void remove(NavMeshAgent& agent);
  void add(NavMeshSource& source);
  void remove(NavMeshSource& source);
  void add(NavMeshSurface& surface);
  void remove(NavMeshSurface& surface);

  // The agents' operations (see NavMeshAgent).
  bool setDestination(NavMeshAgent& agent, const glm::vec3& target);
  glm::vec3 destination(const NavMeshAgent& agent) const;
  bool isStopped(const NavMeshAgent& agent) const;
  void setIsStopped(NavMeshAgent& agent, bool stopped);
  glm::vec3 velocity(const NavMeshAgent& agent) const;
  glm::vec3 desiredVelocity(const NavMeshAgent& agent) const;
  float remainingDistance(const NavMeshAgent& agent) const;
  bool hasPath(const NavMeshAgent& agent) const;
  bool pathPending(const NavMeshAgent& agent) const;
  NavMeshPathStatus pathStatus(const NavMeshAgent& agent) const;
  bool warp(NavMeshAgent& agent, const glm::vec3& position);
  void resetPath(NavMeshAgent& agent);
  bool isOnNavMesh(const NavMeshAgent& agent) const;

 private:
  std::unique_ptr<nav::detail::CrowdImpl> impl_;
};

}  // namespace engine
