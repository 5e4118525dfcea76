// The navigation components: each joins its world's crowd while it is switched on.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

NavMeshAgent::~NavMeshAgent() {
  if (crowd_) crowd_->remove(*this);
}

void NavMeshAgent::onEnable() {
  if (inWorld()) NavCrowd::of(world()).add(*this);
}
void NavMeshAgent::onDisable() {
  if (crowd_) crowd_->remove(*this);
}
void NavMeshAgent::onDestroy() {
  if (crowd_) crowd_->remove(*this);
}

bool NavMeshAgent::setDestination(const glm::vec3& target) { return crowd_ && crowd_->setDestination(*this, target); }
glm::vec3 NavMeshAgent::destination() const { return crowd_ ? crowd_->destination(*this) : transform().position(); }
bool NavMeshAgent::isStopped() const { return crowd_ && crowd_->isStopped(*this); }
void NavMeshAgent::setIsStopped(bool stopped) {
  if (crowd_) crowd_->setIsStopped(*this, stopped);
}
glm::vec3 NavMeshAgent::velocity() const { return crowd_ ? crowd_->velocity(*this) : glm::vec3(0.0f); }
glm::vec3 NavMeshAgent::desiredVelocity() const { return crowd_ ? crowd_->desiredVelocity(*this) : glm::vec3(0.0f); }
float NavMeshAgent::remainingDistance() const { return crowd_ ? crowd_->remainingDistance(*this) : 0.0f; }
bool NavMeshAgent::hasPath() const { return crowd_ && crowd_->hasPath(*this); }
bool NavMeshAgent::pathPending() const { return crowd_ && crowd_->pathPending(*this); }
NavMeshPathStatus NavMeshAgent::pathStatus() const {
  return crowd_ ? crowd_->pathStatus(*this) : NavMeshPathStatus::PathInvalid;
}
bool NavMeshAgent::warp(const glm::vec3& position) { return crowd_ && crowd_->warp(*this, position); }
void NavMeshAgent::resetPath() {
  if (crowd_) crowd_->resetPath(*this);
}
bool NavMeshAgent::isOnNavMesh() const { return crowd_ && crowd_->isOnNavMesh(*this); }

namespace {

// Sources and surfaces leave the crowd's lists however they go: switched off, removed, or taken down with
// their world (whose systems outlive its objects).
template <class T>
void leaveCrowd(T& component) {
  if (!component.inWorld()) return;
  if (auto* crowd = component.world().template system<NavCrowd>()) crowd->remove(component);
}

}  // namespace

NavMeshSource::~NavMeshSource() { leaveCrowd(*this); }
void NavMeshSource::onEnable() {
  if (inWorld()) NavCrowd::of(world()).add(*this);
}
void NavMeshSource::onDisable() { leaveCrowd(*this); }
void NavMeshSource::onDestroy() { leaveCrowd(*this); }

NavMeshSurface::~NavMeshSurface() { leaveCrowd(*this); }
void NavMeshSurface::onEnable() {
  if (inWorld()) NavCrowd::of(world()).add(*this);
}
void NavMeshSurface::onDisable() { leaveCrowd(*this); }
void NavMeshSurface::onDestroy() { leaveCrowd(*this); }

NavBuildSettings NavMeshSurface::settings() const {
  NavBuildSettings s;
  auto take = [&](const char* name, float value, float& out, float lowest, float highest) {
    if (std::isfinite(value) && value >= lowest && value <= highest) {
      out = value;
      return;
    }
    log::warning("NavMeshSurface on \"" + navObjectPath(gameObject()) + "\": " + name + " " + std::to_string(value) +
                 " is out of range (" + std::to_string(lowest) + " to " + std::to_string(highest) + "); using " +
                 std::to_string(out));
  };
  take("cellSize", cellSize, s.cellSize, 0.01f, 10.0f);
  take("cellHeight", cellHeight, s.cellHeight, 0.01f, 10.0f);
  take("agentRadius", agentRadius, s.agentRadius, 0.0f, 50.0f);
  take("agentHeight", agentHeight, s.agentHeight, 0.01f, 100.0f);
  take("agentMaxClimb", agentMaxClimb, s.agentMaxClimb, 0.0f, 100.0f);
  take("agentMaxSlope", agentMaxSlope, s.agentMaxSlope, 0.0f, 89.0f);
  take("minRegionArea", minRegionArea, s.minRegionArea, 0.0f, 1.0e6f);
  return s;
}

}  // namespace engine
