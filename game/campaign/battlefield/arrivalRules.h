#pragma once
// The campaign's own arithmetic, shared by the game itself and by the arrival forecast: a convoy's arrival
// at a base, a base's growth in one frame, and a convoy's step along its way.
#include <glm/glm.hpp>

#include "game/campaign/battlefield/baseManager.h"

namespace game {

struct ArrivalOutcome {
  baseManager::baseSide side = baseManager::baseSide::neutral;
  int garrison = 0;
  /// The base changed hands.
  bool taken = false;
};

/// What a convoy of `power` troops of `attacker`'s side does at a base of side `side` holding `garrison`:
/// its own side's base is reinforced (by half across kinds); another's garrison counts `fortification` times
/// (twice that across kinds) and falls when the convoy outnumbers it. `goodRetreat` halves the attack.
ArrivalOutcome resolveArrival(baseManager::baseSide side, int garrison, int fortification,
                              baseManager::baseSide attacker, bool sameKind, int power, bool goodRetreat);

/// One frame of a base's growth: `dt` game seconds at `rate` troops per second fill the accumulator, a full
/// one adds a troop. Nothing grows at capacity.
void growOneFrame(float& breedFactor, int& population, int capacity, float rate, float dt);

/// One step of a convoy toward `target`: `dt × speed` along the straight line (nothing when it stands on it).
glm::vec3 convoyStep(const glm::vec3& position, const glm::vec3& target, float dt, float speed);

}  // namespace game
