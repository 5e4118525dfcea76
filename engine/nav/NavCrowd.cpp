#include "engine/nav/NavCrowd.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

namespace nav::detail {

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// How far from the mesh a destination may lie and still count as near (horizontally; and up or down).
constexpr float kDestinationReach = 25.0f;
// How far from the mesh an agent may be created, or warped to, and still be placed on it.
constexpr float kPlacementReach = 2.0f;
// A destination that moved less than this from where its last full search went (or less than half the way
// to it) only moves the path's end.
constexpr float kRetargetFar = 6.0f;
// A destination this close to its mesh point is on the mesh.
constexpr float kOnMeshGap = 0.1f;
// An agent that got no closer than this over kStuckSeconds plans its path again.
constexpr float kStuckProgress = 0.3f;
constexpr float kStuckSeconds = 2.0f;

struct MeshDeleter {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
  void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};
template <class T>
using DetourPtr = std::unique_ptr<T, MeshDeleter>;

glm::vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }
float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
bool isFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string describe(const glm::vec3& p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return text;
}

}  // namespace

struct AgentState {
  NavMeshAgent* agent = nullptr;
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
  void prepare(AgentState& s, float dt);
  void writeBack(AgentState& s, float dt);
  float remaining(const AgentState& s) const;
  void step(float dt);
};

void CrowdImpl::build() {
  meshDirty = false;
  const auto started = std::chrono::steady_clock::now();
  for (auto& s : agents) unplace(*s);
  crowd.reset();
  query.reset();
  mesh.reset();
  info = NavMeshInfo{};

  settings = surfaces.empty() ? NavBuildSettings{} : surfaces.front()->settings();
  NavInputGeometry geometry;
  for (NavMeshSource* source : sources)
    if (auto problem = addSourceGeometry(*source, geometry); !problem.empty()) log::warning(problem);
  info.inputHash = hashNavInput(geometry, settings);

  std::vector<std::uint8_t> tile;
  const std::string scene = world.scenes().activeScene().name;
  const std::string bakedPath = scene.empty() ? std::string() : NavCrowd::bakedFilePath(scene);
  if (!bakedPath.empty() && world.assets().exists(bakedPath)) {
    std::vector<std::uint8_t> bytes;
    try {
      std::ifstream in(world.assets().resolve(bakedPath), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
      bytes.clear();
    }
    const NavMeshFileContents read = decodeNavMeshFile(bytes, info.inputHash);
    if (read.status == NavMeshFileContents::Status::Ok) {
      tile = read.tile;
      info.fromBakedFile = true;
    } else {
      log::warning("Navigation mesh file \"" + bakedPath + "\" " +
                   (read.status == NavMeshFileContents::Status::Stale ? "is out of date" : "is damaged") + " (" +
                   read.problem + "); building the mesh from the scene instead");
    }
  }
  if (tile.empty() && geometry.triangleCount() > 0) {
    NavMeshTileData built = buildNavMeshTile(geometry, settings);
    for (const auto& note : built.notes) log::warning("Navigation mesh: " + note);
    if (built.bytes.empty()) info.problem = built.problem;
    tile = std::move(built.bytes);
  } else if (tile.empty()) {
    info.problem = "there are no navigation sources";
  }

  if (!tile.empty()) {
    auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
    std::memcpy(data, tile.data(), tile.size());
    mesh.reset(dtAllocNavMesh());
    query.reset(dtAllocNavMeshQuery());
    crowd.reset(dtAllocCrowd());
    if (dtStatusFailed(mesh->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
      dtFree(data);
      info.problem = "Detour could not read the mesh";
    } else if (dtStatusFailed(query->init(mesh.get(), 2048)) ||
               !crowd->init(NavCrowd::kMaxAgents, std::max(settings.agentRadius, 1.0f), mesh.get())) {
      info.problem = "out of memory for the crowd";
    } else {
      const dtMeshTile* t = static_cast<const dtNavMesh*>(mesh.get())->getTile(0);
      info.polygons = t && t->header ? t->header->polyCount : 0;
      info.built = true;
    }
    if (!info.built) {
      crowd.reset();
      query.reset();
      mesh.reset();
    }
  }
  if (crowd) {
    // Avoidance presets from cheap to thorough: adaptive sampling divisions, rings and depth.
    const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 2}, {7, 3, 2}};
    for (int i = 0; i < 4; ++i) {
      dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(i);
      p.velBias = 0.5f;
      p.adaptiveDivs = presets[i][0];
      p.adaptiveRings = presets[i][1];
      p.adaptiveDepth = presets[i][2];
      crowd->setObstacleAvoidanceParams(i, &p);
    }
  }
  info.buildMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  if (!info.built && !sources.empty()) log::error("Navigation mesh: none could be made: " + info.problem);
  for (auto& s : agents) {
    s->warnedOffMesh = false;
    place(*s);
  }
}

void CrowdImpl::place(AgentState& s) {
  NavMeshAgent& a = *s.agent;
  const glm::vec3 position = a.transform().position();
  dtPolyRef ref = 0;
  glm::vec3 onMesh{0.0f};
  if (!isFinite(position) || !nearest(position, glm::vec3(kPlacementReach, a.height + kPlacementReach, kPlacementReach), ref, onMesh)) {
    if (!s.warnedOffMesh)
      log::warning("NavMeshAgent on \"" + navObjectPath(a.gameObject()) + "\": " +
                   (query ? "no navigation mesh within " + describe(glm::vec3(kPlacementReach)) + " of " + describe(position)
                          : std::string("the scene has no navigation mesh")) +
                   "; the agent stays where it is");
    s.warnedOffMesh = true;
    s.written = position;
    return;
  }
  if (!crowd) return;
  dtCrowdAgentParams params = paramsFor(a);
  params.userData = &s;
  const float p[3] = {onMesh.x, onMesh.y, onMesh.z};
  s.idx = crowd->addAgent(p, &params);
  if (s.idx < 0) {
    if (!s.warnedOffMesh)
      log::warning("NavMeshAgent on \"" + navObjectPath(a.gameObject()) + "\": the crowd is full (" +
                   std::to_string(NavCrowd::kMaxAgents) + " agents); the agent stays where it is");
    s.warnedOffMesh = true;
    return;
  }
  a.transform().setPosition(onMesh);
  s.written = a.transform().position();
  s.arrived = false;
  s.stuckTime = 0.0f;
  s.stuckBest = std::numeric_limits<float>::infinity();
  if (s.hasDestination) {
    s.searchedFor = glm::vec3(kNaN);
    queueSearch(s);
  }
}

bool CrowdImpl::retarget(AgentState& s, dtCrowdAgent& ag, const glm::vec3& target) {
  s.retargetWhenReady = false;
  // A small move of the destination slides the path's end over the mesh; the path itself stays.
  if (s.hasDestination && ag.targetState == DT_CROWDAGENT_TARGET_VALID && isFinite(s.searchedFor) &&
      glm::distance(target, s.searchedFor) <= std::max(kRetargetFar, 0.5f * glm::distance(vec(ag.npos), s.searchedFor))) {
    const float p[3] = {target.x, target.y, target.z};
    ag.corridor.moveTargetPosition(p, query.get(), &filter);
    const glm::vec3 end = vec(ag.corridor.getTarget());
    const float gap = flatDistance(target, end);
    if (gap <= s.searchGap + 0.5f) {
      s.requested = target;
      ag.targetRef = ag.corridor.getLastPoly();
      dtVcopy(ag.targetPos, ag.corridor.getTarget());
      s.offMesh = gap > kOnMeshGap;
      return true;
    }
  }
  dtPolyRef ref = 0;
  glm::vec3 onMesh{0.0f};
  if (!nearestDestination(s, target, ref, onMesh)) return false;
  s.hasDestination = true;
  s.requested = target;
  s.arrived = false;
  queueSearch(s);
  return true;
}

void CrowdImpl::startSearches() {
  for (int n = 0; n < NavCrowd::kSearchesPerFrame && !searchQueue.empty(); ++n) {
    AgentState& s = *searchQueue.front();
    searchQueue.pop_front();
    s.searchQueued = false;
    if (s.idx < 0 || !s.hasDestination) continue;
    dtPolyRef ref = 0;
    glm::vec3 target{0.0f};
    if (!nearestDestination(s, s.requested, ref, target)) continue;
    const float p[3] = {target.x, target.y, target.z};
    crowd->requestMoveTarget(s.idx, ref, p);
    ++searches;
    s.retargetWhenReady = false;
    s.searchedFor = s.requested;
    s.searchGap = flatDistance(s.requested, target);
    s.offMesh = s.searchGap > kOnMeshGap || std::abs(s.requested.y - target.y) > s.agent->height + settings.agentMaxClimb;
    s.stuckTime = 0.0f;
    s.stuckBest = std::numeric_limits<float>::infinity();
  }
}

float CrowdImpl::remaining(const AgentState& s) const {
  const dtCrowdAgent* ag = crowdAgent(s);
  if (!ag || !s.hasDestination) return 0.0f;
  const glm::vec3 pos = vec(ag->npos);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) {
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) return flatDistance(pos, vec(ag->corridor.getTarget()));
    return glm::distance(pos, s.requested);
  }
  float d = 0.0f;
  glm::vec3 from = pos;
  for (int i = 0; i < ag->ncorners; ++i) {
    const glm::vec3 c = vec(&ag->cornerVerts[3 * i]);
    d += glm::distance(from, c);
    from = c;
  }
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) d += glm::distance(from, vec(ag->corridor.getTarget()));
  return d;
}

// Avoidance priority: an agent more important (a lower number) than every neighbour keeps its line and
// leaves the avoiding to them.
bool CrowdImpl::outranksNeighbours(const AgentState& s, const dtCrowdAgent& ag) const {
  if (ag.nneis == 0) return false;
  for (int i = 0; i < ag.nneis; ++i) {
    const dtCrowdAgent* other = crowd->getAgent(ag.neis[i].idx);
    // A neighbour of the last step may have left the crowd since.
    const auto* state = other && other->active ? static_cast<const AgentState*>(other->params.userData) : nullptr;
    if (!state || state->agent->avoidancePriority <= s.agent->avoidancePriority) return false;
  }
  return true;
}

void CrowdImpl::prepare(AgentState& s, float dt) {
  NavMeshAgent& a = *s.agent;
  // A position set by game code since the last step moves the agent there.
  const glm::vec3 now = a.transform().position();
  if (s.idx >= 0 && isFinite(s.written) && glm::distance(now, s.written) > 1e-3f) {
    unplace(s);
    place(s);
  } else if (s.idx < 0 && isFinite(s.written) && glm::distance(now, s.written) > 1e-3f) {
    place(s);
  }
  dtCrowdAgent* ag = editable(s);
  if (!ag) return;
  if (s.retargetWhenReady && (ag->targetState == DT_CROWDAGENT_TARGET_VALID || ag->targetState == DT_CROWDAGENT_TARGET_FAILED))
    retarget(s, *ag, s.requested);
  dtCrowdAgentParams params = paramsFor(a);
  const float rem = s.hasDestination ? remaining(s) : 0.0f;
  const bool valid = s.hasDestination && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
  if (valid && a.stoppingDistance > 0.0f) {
    if (s.arrived && rem > a.stoppingDistance + 0.1f) s.arrived = false;
    else if (!s.arrived && rem <= a.stoppingDistance) s.arrived = true;
  } else if (!s.hasDestination) {
    s.arrived = false;
  }
  float speedScale = 1.0f;
  if (s.stopped || s.arrived || !s.hasDestination) {
    speedScale = 0.0f;
  } else if (valid && a.autoBraking && a.stoppingDistance > 0.0f && params.maxAcceleration > 0.0f) {
    // Brake so as to come to rest at the stopping distance.
    const float over = rem - a.stoppingDistance;
    const float canReach = std::sqrt(std::max(2.0f * params.maxAcceleration * over, 0.0f));
    speedScale = std::clamp(canReach / std::max(params.maxSpeed, 1e-3f), 0.05f, 1.0f);
  }
  params.maxSpeed *= speedScale;
  // Avoidance sampling is the costly half of a step: only agents that had neighbours in the last one do it,
  // and only while they walk. An agent pressed in by others (hardly moving with four or more close by) finds
  // no free way by sampling either: it leaves the pushing to separation and collisions.
  const bool pressed = ag->nneis >= 4 && dtVlen(ag->vel) < 0.25f * params.maxSpeed;
  if (ag->nneis == 0 || speedScale == 0.0f || pressed || outranksNeighbours(s, *ag))
    params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
  params.userData = &s;
  ag->params = params;

  // An agent that made no headway for a while gets a fresh path (its corridor may lead round the wrong side
  // of a crowd or a wall); one pressed in by others waits for them instead, a new path would not help.
  if (valid && !s.stopped && !s.arrived) {
    if (rem < s.stuckBest - kStuckProgress) {
      s.stuckBest = rem;
      s.stuckTime = 0.0f;
    } else if ((s.stuckTime += dt) > kStuckSeconds) {
      s.stuckTime = 0.0f;
      s.stuckBest = rem;
      if (!pressed) queueSearch(s);
    }
  }
}

void CrowdImpl::writeBack(AgentState& s, float dt) {
  const dtCrowdAgent* ag = crowdAgent(s);
  if (!ag) return;
  NavMeshAgent& a = *s.agent;
  Transform& t = a.transform();
  t.setPosition(vec(ag->npos));
  s.written = t.position();
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) s.hadPath = true;
  const glm::vec2 v(ag->vel[0], ag->vel[2]);
  if (glm::length(v) > 0.05f && a.angularSpeed > 0.0f) {
    const glm::vec3 f = t.forward();
    const float current = glm::degrees(std::atan2(f.x, f.z));
    const float wanted = glm::degrees(std::atan2(v.x, v.y));
    float turn = std::remainder(wanted - current, 360.0f);
    const float most = a.angularSpeed * dt;
    turn = std::clamp(turn, -most, most);
    t.setRotation(glm::angleAxis(glm::radians(current + turn), glm::vec3(0, 1, 0)));
  }
}

void CrowdImpl::step(float dt) {
  if (!crowd) return;
  for (auto& s : agents) prepare(*s, dt);
  startSearches();
  const int steps = std::max(1, static_cast<int>(std::ceil(dt / NavCrowd::kMaxStep - 1e-4f)));
  for (int i = 0; i < steps; ++i) crowd->update(dt / static_cast<float>(steps), nullptr);
  for (auto& s : agents) writeBack(*s, dt);
}

}  // namespace nav::detail

using namespace nav::detail;

NavCrowd::NavCrowd(World& world) : impl_(std::make_unique<nav::detail::CrowdImpl>(world)) {
  impl_->sceneListener = world.scenes().addSceneLoadedListener([this](const SceneInfo&) {
    if (!impl_->sources.empty()) ensureMesh();
  });
}

NavCrowd::~NavCrowd() {
  impl_->world.scenes().removeSceneLoadedListener(impl_->sceneListener);
  for (auto& s : impl_->agents) {
    s->agent->crowd_ = nullptr;
    s->agent->slot_ = -1;
  }
}

NavCrowd& NavCrowd::of(World& world) {
  if (auto* existing = world.system<NavCrowd>()) return *existing;
  return world.addSystem<NavCrowd>(world);
}

void NavCrowd::beginFrame(World& world) {
  if (impl_->meshDirty && (!impl_->sources.empty() || !impl_->agents.empty())) ensureMesh();
  const float dt = world.time().deltaTime();
  if (dt <= 0.0f || impl_->agents.empty()) return;
  impl_->step(dt);
}

void NavCrowd::ensureMesh() {
  if (impl_->meshDirty) impl_->build();
}

void NavCrowd::invalidateMesh() { impl_->meshDirty = true; }

const NavMeshInfo& NavCrowd::meshInfo() {
  ensureMesh();
  return impl_->info;
}

std::string NavCrowd::bakedFilePath(const std::string& sceneName) { return "scenes/" + sceneName + ".navmesh"; }

std::string NavCrowd::bake() {
  const std::string scene = impl_->world.scenes().activeScene().name;
  if (scene.empty()) return "no scene is loaded";
  const NavBuildSettings settings = impl_->surfaces.empty() ? NavBuildSettings{} : impl_->surfaces.front()->settings();
  NavInputGeometry geometry;
  for (NavMeshSource* source : impl_->sources)
    if (auto problem = addSourceGeometry(*source, geometry); !problem.empty()) log::warning(problem);
  NavMeshTileData built = buildNavMeshTile(geometry, settings);
  if (built.bytes.empty()) return "scene \"" + scene + "\": " + built.problem;
  const auto bytes = encodeNavMeshFile(hashNavInput(geometry, settings), built.bytes);
  const auto path = impl_->world.assets().root() / bakedFilePath(scene);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) return "could not write " + path.string();
  invalidateMesh();
  return {};
}

bool NavCrowd::samplePosition(const glm::vec3& point, float searchRadius, glm::vec3& out) {
  ensureMesh();
  dtPolyRef ref = 0;
  return isFinite(point) && std::isfinite(searchRadius) && searchRadius > 0.0f &&
         impl_->nearest(point, glm::vec3(searchRadius), ref, out);
}

std::size_t NavCrowd::agentCount() const { return impl_->agents.size(); }
std::uint64_t NavCrowd::searchesStarted() const { return impl_->searches; }

NavDebugLines NavCrowd::debugLines() {
  NavDebugLines out;
  const dtNavMesh* mesh = impl_->mesh.get();
  if (mesh) {
    for (int ti = 0; ti < mesh->getMaxTiles(); ++ti) {
      const dtMeshTile* tile = mesh->getTile(ti);
      if (!tile || !tile->header) continue;
      for (int p = 0; p < tile->header->polyCount; ++p) {
        const dtPoly& poly = tile->polys[p];
        const dtPolyDetail& detail = tile->detailMeshes[p];
        for (int t = 0; t < detail.triCount; ++t) {
          const unsigned char* tri = &tile->detailTris[(detail.triBase + t) * 4];
          for (int k = 0; k < 3; ++k) {
            const float* v = tri[k] < poly.vertCount ? &tile->verts[poly.verts[tri[k]] * 3]
                                                     : &tile->detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3];
            out.meshTriangles.push_back(vec(v) + glm::vec3(0, 0.03f, 0));
          }
        }
        for (int j = 0; j < poly.vertCount; ++j) {
          const float* a = &tile->verts[poly.verts[j] * 3];
          const float* b = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
          out.meshEdges.push_back(vec(a) + glm::vec3(0, 0.05f, 0));
          out.meshEdges.push_back(vec(b) + glm::vec3(0, 0.05f, 0));
        }
      }
    }
  }
  for (auto& s : impl_->agents) {
    const dtCrowdAgent* ag = impl_->crowdAgent(*s);
    if (!ag) continue;
    glm::vec3 from = vec(ag->npos);
    out.agents.push_back(from);
    if (!s->hasDestination) continue;
    for (int i = 0; i < ag->ncorners; ++i) {
      const glm::vec3 c = vec(&ag->cornerVerts[3 * i]);
      out.pathLines.push_back(from);
      out.pathLines.push_back(c);
      out.corners.push_back(c);
      from = c;
    }
  }
  return out;
}

void NavCrowd::add(NavMeshAgent& agent) {
  if (agent.crowd_ == this) return;
  auto s = std::make_unique<AgentState>();
  s->agent = &agent;
  agent.crowd_ = this;
  agent.slot_ = static_cast<int>(impl_->agents.size());
  AgentState& ref = *s;
  impl_->agents.push_back(std::move(s));
  if (!impl_->meshDirty) impl_->place(ref);
}

void NavCrowd::remove(NavMeshAgent& agent) {
  AgentState* s = impl_->stateOf(agent);
  if (agent.crowd_ != this || !s) return;
  impl_->unqueue(*s);
  impl_->unplace(*s);
  const auto slot = static_cast<std::size_t>(agent.slot_);
  if (slot + 1 != impl_->agents.size()) {
    std::swap(impl_->agents[slot], impl_->agents.back());
    impl_->agents[slot]->agent->slot_ = static_cast<int>(slot);
  }
  impl_->agents.pop_back();
  agent.crowd_ = nullptr;
  agent.slot_ = -1;
}

void NavCrowd::add(NavMeshSource& source) {
  if (std::find(impl_->sources.begin(), impl_->sources.end(), &source) == impl_->sources.end())
    impl_->sources.push_back(&source);
  impl_->meshDirty = true;
}

void NavCrowd::remove(NavMeshSource& source) {
  if (std::erase(impl_->sources, &source) > 0) impl_->meshDirty = true;
}

void NavCrowd::add(NavMeshSurface& surface) {
  if (std::find(impl_->surfaces.begin(), impl_->surfaces.end(), &surface) == impl_->surfaces.end())
    impl_->surfaces.push_back(&surface);
  impl_->meshDirty = true;
}

void NavCrowd::remove(NavMeshSurface& surface) {
  if (std::erase(impl_->surfaces, &surface) > 0) impl_->meshDirty = true;
}

bool NavCrowd::setDestination(NavMeshAgent& agent, const glm::vec3& target) {
  ensureMesh();
  AgentState* s = impl_->stateOf(agent);
  if (!s || !isFinite(target)) return false;
  dtCrowdAgent* ag = impl_->editable(*s);
  if (!ag) return false;
  if (s->hasDestination && target == s->requested) return true;
  const bool searching = ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
  if (s->hasDestination && (s->searchQueued || searching)) {
    // A queued search reads the destination when its turn comes; one under way is redirected once it is done.
    s->requested = target;
    s->retargetWhenReady = !s->searchQueued;
    return true;
  }
  return impl_->retarget(*s, *ag, target);
}

glm::vec3 NavCrowd::destination(const NavMeshAgent& agent) const {
  const AgentState* s = impl_->stateOf(agent);
  if (s && s->hasDestination) return s->requested;
  return agent.transform().position();
}

bool NavCrowd::isStopped(const NavMeshAgent& agent) const {
  const AgentState* s = impl_->stateOf(agent);
  return s && s->stopped;
}

void NavCrowd::setIsStopped(NavMeshAgent& agent, bool stopped) {
  if (AgentState* s = impl_->stateOf(agent)) s->stopped = stopped;
}

glm::vec3 NavCrowd::velocity(const NavMeshAgent& agent) const {
  const AgentState* s = impl_->stateOf(agent);
  const dtCrowdAgent* ag = s ? impl_->crowdAgent(*s) : nullptr;
  return ag ? vec(ag->vel) : glm::vec3(0.0f);
}

glm::vec3 NavCrowd::desiredVelocity(const NavMeshAgent& agent) const {
  const AgentState* s = impl_->stateOf(agent);
  const dtCrowdAgent* ag = s ? impl_->crowdAgent(*s) : nullptr;
  return ag ? vec(ag->dvel) : glm::vec3(0.0f);
}

float NavCrowd::remainingDistance(const NavMeshAgent& agent) const {
  const AgentState* s = impl_->stateOf(agent);
  return s ? impl_->remaining(*s) : 0.0f;
}

bool NavCrowd::hasPath(const NavMeshAgent& agent) const {
  const AgentState* s = impl_->stateOf(agent);
  const dtCrowdAgent* ag = s ? impl_->crowdAgent(*s) : nullptr;
  if (!ag || !s->hasDestination || ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return false;
  return ag->targetState == DT_CROWDAGENT_TARGET_VALID || s->hadPath;
}

bool NavCrowd::pathPending(const NavMeshAgent& agent) const {
  const AgentState* s = impl_->stateOf(agent);
  const dtCrowdAgent* ag = s ? impl_->crowdAgent(*s) : nullptr;
  if (!ag || !s->hasDestination) return false;
  return s->searchQueued || ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

NavMeshPathStatus NavCrowd::pathStatus(const NavMeshAgent& agent) const {
  const AgentState* s = impl_->stateOf(agent);
  const dtCrowdAgent* ag = s ? impl_->crowdAgent(*s) : nullptr;
  if (!ag || !s->hasDestination || ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavMeshPathStatus::PathInvalid;
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID && !s->hadPath) return NavMeshPathStatus::PathInvalid;
  return ag->partial || s->offMesh ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

bool NavCrowd::warp(NavMeshAgent& agent, const glm::vec3& position) {
  ensureMesh();
  AgentState* s = impl_->stateOf(agent);
  if (!s || !isFinite(position)) return false;
  dtPolyRef ref = 0;
  glm::vec3 onMesh{0.0f};
  if (!impl_->nearest(position, glm::vec3(kPlacementReach, agent.height + kPlacementReach, kPlacementReach), ref, onMesh))
    return false;
  impl_->unplace(*s);
  agent.transform().setPosition(onMesh);
  s->hadPath = false;
  impl_->place(*s);
  return s->idx >= 0;
}

void NavCrowd::resetPath(NavMeshAgent& agent) {
  AgentState* s = impl_->stateOf(agent);
  if (!s) return;
  impl_->unqueue(*s);
  s->hasDestination = false;
  s->retargetWhenReady = false;
  s->hadPath = false;
  s->arrived = false;
  s->offMesh = false;
  s->searchedFor = glm::vec3(nav::detail::kNaN);
  if (s->idx >= 0) impl_->crowd->resetMoveTarget(s->idx);
}

bool NavCrowd::isOnNavMesh(const NavMeshAgent& agent) const {
  const_cast<NavCrowd*>(this)->ensureMesh();
  const AgentState* s = impl_->stateOf(agent);
  return s && s->idx >= 0;
}

}  // namespace engine
