#include "engine/nav/NavCrowd.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>

#include <DetourCommon.h>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/nav/CrowdImpl.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

namespace nav::detail {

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
  s->transform = &agent.transform();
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

}  // namespace engine
