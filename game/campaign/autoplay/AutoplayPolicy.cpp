/*
 * Picks one order for the player's side, whose bases are the captured ones, from the current state
 * of the world. choose() scores the attacks that its bases can afford and returns the one with the
 * lowest score; only when there is none does it look for a base to reinforce. Troops already on
 * the road are part of the price, so a target with enough on the way is left alone. Nothing is
 * remembered between calls, and the order is returned, not carried out.
 */
#include "game/campaign/autoplay/AutoplayPolicy.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/World.h"
#include "game/campaign/battlefield/baseManager.h"
#include "game/campaign/battlefield/sceneGraph.h"
#include "game/campaign/battlefield/troopMover.h"

namespace game {

namespace {

using Side = baseManager::baseSide;
using Kind = baseManager::baseType;

// An aerial base reaches every other base, a ground base only the nodes it lists. Nodes that no
// object answers to are dropped.
std::vector<engine::GameObject*> reachOf(engine::World& world, engine::GameObject& source) {
  std::vector<engine::GameObject*> out;
  baseManager* base = baseManager::of(&source);
  if (!base) return out;
  if (base->baseAppliance == Kind::aerial) {
    for (engine::GameObject* other : world.findGameObjectsWithTag("Base"))
      if (other != &source) out.push_back(other);
    return out;
  }
  for (int node : base->nodesInReach)
    if (engine::GameObject* other = sceneGraph::findObjectFromNodeID(world, node); other && other != &source)
      out.push_back(other);
  return out;
}

// Troops of `side` on their way to `target`.
int incoming(engine::World& world, engine::GameObject& target, troopMover::troopSide side) {
  int total = 0;
  for (engine::GameObject* convoy : world.findGameObjectsWithTag("Troop")) {
    const troopMover* mover = convoy->getComponent<troopMover>();
    // A convoy's destination is a transform, so it is matched by address with the target's own.
    if (mover && mover->troopAlliance == side && mover->destination.get() == &target.transform())
      total += mover->troopPower;
  }
  return total;
}

// Neutral neighbours count as well as hostile ones. What matters is whom this base can reach, not
// who can reach it.
bool isFrontline(engine::World& world, engine::GameObject& base) {
  for (engine::GameObject* neighbour : reachOf(world, base))
    if (baseManager* other = baseManager::of(neighbour); other && other->baseAlliance != Side::captured) return true;
  return false;
}

}  // namespace

// For an enemy ground base with fortification 2 and 10 of 50 troops, attacked from the air with
// nobody on the way, the factor is 4 and the garrison counts as 13, so 53 are needed. With 20
// player troops coming, 33 remain. Zero or less means enough are coming.
int AutoplayPolicy::troopsToCapture(engine::World& world, engine::GameObject& target, bool sourceAerial) {
  baseManager* base = baseManager::of(&target);
  // The largest int is a price no garrison can pay in practice, so choose() passes over such a
  // target.
  if (!base) return std::numeric_limits<int>::max();
  const bool aerialTarget = base->baseAppliance == Kind::aerial;
  const int m = std::max(1, base->baseFortification) * (aerialTarget == sourceAerial ? 1 : 2);
  int garrison = base->baseCurrentPopulation;
  // A base that grows gains about one troop a second while the convoy is on its way.
  if (base->baseAlliance != Side::neutral && garrison < base->baseCapacity) garrison += 3;
  if (base->baseAlliance == Side::enemy) garrison += incoming(world, target, troopMover::troopSide::enemy);
  if (base->baseAlliance == Side::outlander) garrison += incoming(world, target, troopMover::troopSide::outlander);
  return m * garrison + 1 - incoming(world, target, troopMover::troopSide::player);
}

std::optional<AutoplayOrder> AutoplayPolicy::choose(engine::World& world) {
  std::optional<AutoplayOrder> best;
  float bestScore = std::numeric_limits<float>::max();
  const auto bases = world.findGameObjectsWithTag("Base");

  for (engine::GameObject* source : bases) {
    baseManager* from = baseManager::of(source);
    // Below 2 troops, half the garrison would round down to nothing.
    if (!from || from->baseAlliance != Side::captured || from->baseCurrentPopulation < 2) continue;
    const int garrison = from->baseCurrentPopulation;
    const bool aerial = from->baseAppliance == Kind::aerial;
    for (engine::GameObject* target : reachOf(world, *source)) {
      baseManager* to = baseManager::of(target);
      if (!to || to->baseAlliance == Side::captured) continue;
      const int need = troopsToCapture(world, *target, aerial);
      if (need <= 0) continue;
      bool full = false;
      // Half is preferred. A garrison of 21 sends half for a need of 10, but all for 11, because
      // 21 / 2 is 10.
      if (garrison / 2 < need) {
        if (garrison < need) continue;
        full = true;
      }
      const float distance = glm::length(target->transform().position() - source->transform().position());
      // Lower is better. A need of 10 at distance 6 scores 13, or 17 if the base must be emptied;
      // a target that is not neutral then gets 3 off. On a tie the first found stays.
      float score = static_cast<float>(need) + distance * 0.5f + (full ? 4.0f : 0.0f);
      if (to->baseAlliance != Side::neutral) score -= 3.0f;
      if (score < bestScore) {
        bestScore = score;
        best = AutoplayOrder{source, target, full};
      }
    }
  }
  if (best) return best;

  // Nothing to take yet: a full base in the rear passes half of its troops to the weakest front base.
  for (engine::GameObject* source : bases) {
    baseManager* from = baseManager::of(source);
    // One short of capacity already counts as full.
    if (!from || from->baseAlliance != Side::captured || from->baseCurrentPopulation < from->baseCapacity - 1 ||
        from->baseCurrentPopulation < 4)
      continue;
    engine::GameObject* weakest = nullptr;
    int weakestGarrison = std::numeric_limits<int>::max();
    for (engine::GameObject* target : reachOf(world, *source)) {
      baseManager* to = baseManager::of(target);
      if (!to || to->baseAlliance != Side::captured || !isFrontline(world, *target)) continue;
      if (to->baseCurrentPopulation < weakestGarrison && to->baseCurrentPopulation < to->baseCapacity) {
        weakestGarrison = to->baseCurrentPopulation;
        weakest = target;
      }
    }
    // A rear base always helps. A front base does so only if the other holds less than half its
    // garrison: with 20 troops, 9 or fewer.
    if (weakest && (!isFrontline(world, *source) || weakestGarrison < from->baseCurrentPopulation / 2))
      return AutoplayOrder{source, weakest, false};
  }
  return std::nullopt;
}

}  // namespace game
