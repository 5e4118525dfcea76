/*
 * Spawns two groups of agents in start, sends them toward the opposite ends, and in update turns
 * an agent round once it nears its goal, using the walkers_ list to remember where it began.
 */
#include "engine/nav/NavCrowdShowcase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

glm::vec3 NavCrowdShowcase::pointAt(bool eastEnd) {
  Random& random = world().cosmeticRandom();
  const float x = (eastEnd ? 1.0f : -1.0f) * (halfSize.x - random.range(1.0f, 3.0f));
  return {x, 0.0f, random.range(-halfSize.y + 1.0f, halfSize.y - 1.0f)};
}

void NavCrowdShowcase::start() {
  for (int side = 0; side < 2; ++side) {
    const TemplateRef& shape = side == 0 ? westAgent : eastAgent;
    if (!shape) continue;
    for (int i = 0; i < countPerSide; ++i) {
      GameObject& obj = world().instantiate(*shape, pointAt(side == 1), glm::quat(1, 0, 0, 0));
      auto* agent = obj.getComponent<NavMeshAgent>();
      if (!agent) continue;
      agent->setDestination(pointAt(side == 0));
      walkers_.push_back({Handle<NavMeshAgent>(agent), side == 0, true});
    }
  }
}

void NavCrowdShowcase::update() {
  for (Walker& w : walkers_) {
    NavMeshAgent* agent = w.agent.get();
    // remainingDistance is 0 without a path, so skipping this test would read a missing path as an
    // arrival.
    if (!agent || agent->pathPending() || !agent->hasPath()) continue;
    if (agent->remainingDistance() > agent->stoppingDistance + 0.5f) continue;
    w.outbound = !w.outbound;
    // A west starter just flipped to inbound gives true == false, so it heads west; an east
    // starter gives false == false and heads east.
    const bool toEast = w.west == w.outbound;
    agent->setDestination(pointAt(toEast));
  }
}

}  // namespace engine
