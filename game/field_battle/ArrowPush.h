#pragma once
// The push an archer gives its new arrow for one physics step, shared by both battles' archers.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace game {

struct ArrowPush {
  /// Distance from the archer to what it aims at (world units).
  float distance = 0.0f;
  /// The push in world axes.
  glm::vec3 force{0.0f};
};

/// Aims at `target` when there is one, else at the castle's attack position.
inline ArrowPush arrowPush(const engine::Transform& archer, const engine::GameObject* target,
                           const glm::vec3& castleAttackPosition) {
  const glm::vec3 here = archer.position();
  const glm::vec3 aim = target ? target->transform().position() : castleAttackPosition;
  const float d = glm::distance(here, aim);
  // Up by the distance and the height to climb, forward by the distance, in the archer's own axes.
  const glm::vec3 push(0.0f, 12.0f * d + 45.0f * (aim.y - here.y), 55.0f * d);
  return {d, archer.rotation() * push};
}

}  // namespace game
