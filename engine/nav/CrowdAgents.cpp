// The agents' operations, as NavMeshAgent hands them to its crowd.
#include <DetourCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/CrowdImpl.h"
#include "engine/nav/NavCrowd.h"

namespace engine {

using namespace nav::detail;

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
