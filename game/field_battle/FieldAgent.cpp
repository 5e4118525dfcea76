/*
 * Walks an agent straight to its destination over the ground plane, one fixed step at a time, and
 * is compiled only where the engine's navigation header is absent.
 */
#include "game/field_battle/FieldAgent.h"

#if !__has_include("engine/nav/NavMeshAgent.h")
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

float StraightAgent::remainingDistance() const {
  if (!hasPath_) return 0.0f;
  glm::vec3 d = destination_ - transform().position();
  d.y = 0.0f;
  return glm::length(d);
}

bool StraightAgent::warp(const glm::vec3& position) {
  transform().setPosition(position);
  resetPath();
  return true;
}

void StraightAgent::fixedUpdate() {
  velocity_ = glm::vec3(0.0f);
  if (stopped_ || !hasPath_) return;
  engine::Transform& t = transform();
  const glm::vec3 here = t.position();
  glm::vec3 to = destination_ - here;
  to.y = 0.0f;
  const float distance = glm::length(to);
  // Written as a negation so that a NaN distance stops here as well.
  if (!(distance > stoppingDistance) || !std::isfinite(distance)) return;
  // The step is capped so the agent halts at stoppingDistance: 0.1 of travel with only 0.05 left
  // moves it 0.05.
  const float step = std::min(speed * time().deltaTime(), distance - stoppingDistance);
  if (step <= 0.0f) return;
  const glm::vec3 dir = to / distance;
  velocity_ = dir * speed;
  t.setPosition(here + dir * step);
  const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
  t.setEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
}

}  // namespace game
#endif
