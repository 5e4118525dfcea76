// The crowd's step: path searches handed out within the frame's budget, each agent's speed, avoidance and
// stuck check set before DetourCrowd moves everyone, and positions and turns written back to the objects.
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include <DetourCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/CrowdImpl.h"

namespace engine::nav::detail {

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

// Whether a neighbour of the last step comes within reach of the agent before the avoidance horizon, the
// agent keeping its desired velocity and the neighbour its velocity (or its own desired one). Ranks walking
// side by side, or a soldier closing on one that walks away as fast, meet nobody: sampling would only give
// back the desired velocity.
bool CrowdImpl::onCollisionCourse(const dtCrowdAgent& ag, const dtCrowdAgentParams& params) const {
  const dtObstacleAvoidanceParams* avoid = crowd->getObstacleAvoidanceParams(params.obstacleAvoidanceType);
  const float horizon = avoid ? avoid->horizTime : 2.5f;
  const glm::vec2 own(ag.dvel[0], ag.dvel[2]);
  for (int i = 0; i < ag.nneis; ++i) {
    const dtCrowdAgent* other = crowd->getAgent(ag.neis[i].idx);
    if (!other || !other->active) continue;
    const glm::vec2 apart(other->npos[0] - ag.npos[0], other->npos[2] - ag.npos[2]);
    // A band of one more radius round the sum of both: the sampled velocities stray from the desired one.
    const float reach = 2.0f * params.radius + other->params.radius;
    if (glm::dot(apart, apart) <= reach * reach) return true;
    for (const float* theirs : {other->vel, other->dvel}) {
      const glm::vec2 closing = own - glm::vec2(theirs[0], theirs[2]);
      const float speed2 = glm::dot(closing, closing);
      if (speed2 <= 1e-8f) continue;
      const float t = std::clamp(glm::dot(apart, closing) / speed2, 0.0f, horizon);
      const glm::vec2 nearest = apart - closing * t;
      if (glm::dot(nearest, nearest) <= reach * reach) return true;
    }
  }
  return false;
}

void CrowdImpl::prepare(AgentState& s, float dt) {
  NavMeshAgent& a = *s.agent;
  // A position set by game code since the last step moves the agent there.
  const glm::vec3 now = s.transform->position();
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
  // only while they walk, and only with one of them in their way. An agent pressed in by others (hardly moving with four or more close by) finds
  // no free way by sampling either: it leaves the pushing to separation and collisions.
  const bool pressed = ag->nneis >= 4 && dtVlen(ag->vel) < 0.25f * params.maxSpeed;
  if (ag->nneis == 0 || speedScale == 0.0f || pressed || outranksNeighbours(s, *ag) || !onCollisionCourse(*ag, params))
    params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
  // The shortcut test looks for a straighter way to the corner after next: with the path's end as the
  // only corner (the way there already straight) it has nothing to find.
  if (ag->ncorners == 1 && (ag->cornerFlags[0] & DT_STRAIGHTPATH_END))
    params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_VIS);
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
  Transform& t = *s.transform;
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

}  // namespace engine::nav::detail
