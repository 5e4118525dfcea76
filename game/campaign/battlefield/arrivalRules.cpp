/*
 * Computes arrivals, growth and convoy steps from the arguments alone, so the game and the
 * forecast get equal results from equal input.
 */
#include "game/campaign/battlefield/arrivalRules.h"

#include <cstdlib>

namespace game {

ArrivalOutcome resolveArrival(baseManager::baseSide side, int garrison, int fortification,
                              baseManager::baseSide attacker, bool sameKind, int power, bool goodRetreat) {
  ArrivalOutcome out{side, garrison, false};
  if (side == attacker) {
    out.garrison = garrison + (sameKind ? power : power / 2);
    return out;
  }
  if (goodRetreat) power /= 2;
  const int m = (sameKind ? 1 : 2) * fortification;
  // With garrison 10, fortification 2 and different kinds, m is 4. Power 25 leaves 15, so 15 / 4 =
  // 3 defenders stay; power 40 leaves 0 and the base still holds; power 45 takes it with 5.
  const int left = m * garrison - power;
  if (left < 0) {
    out.side = attacker;
    out.garrison = std::abs(left);
    out.taken = true;
    return out;
  }
  // A fortification of 0 in level data would leave nothing to divide by; the garrison stays as it is.
  out.garrison = m != 0 ? left / m : left;
  return out;
}

void growOneFrame(float& breedFactor, int& population, int capacity, float rate, float dt) {
  if (population >= capacity) return;
  breedFactor += rate * dt;
  if (breedFactor > 1.0f) {
    // The surplus is dropped, so one call adds at most one troop.
    breedFactor = 0.0f;
    population += 1;
  }
}

glm::vec3 convoyStep(const glm::vec3& position, const glm::vec3& target, float dt, float speed) {
  const glm::vec3 toTarget = target - position;
  const float distance = glm::length(toTarget);
  return distance > 1e-5f ? toTarget / distance * dt * speed : glm::vec3(0.0f);
}

}  // namespace game
