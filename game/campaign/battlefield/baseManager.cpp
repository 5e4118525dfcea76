/*
 * Runs one campaign base: its garrison, look, counters and outgoing convoys. awake sets the
 * starting garrison and the name, and update then acts each frame by the side that holds the base
 * at that moment, so a change of side takes effect at the next update. For a player's base, the
 * selection flags decide how many troops getTotalSelectedUnits reserves, and canCreateTroops asks
 * manageTroops to send them. The source and target of the convoy come from the shared TouchState,
 * which must still hold both when update gets there.
 */
#include "game/campaign/battlefield/baseManager.h"

#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/StateHash.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/campaign/battlefield/arrivalRules.h"
#include "game/campaign/battlefield/gameManager.h"
#include "game/campaign/battlefield/globalTouchManager.h"
#include "game/campaign/battlefield/pathManager.h"
#include "game/campaign/battlefield/troopMover.h"

namespace game {

void baseManager::awake() {
  switch (baseAlliance) {
    case baseSide::neutral:
    case baseSide::enemy:
    case baseSide::outlander:
      baseCurrentPopulation = baseStartingPopulation;
      gameObject().setName(freshName(world(), gameObject(), namePrefix(baseAlliance, baseAppliance), 1, 999));
      break;
    case baseSide::captured:
      baseCurrentPopulation = baseStartingPopulation;
      totalSelectedUnit = 0;
      if (selectedUnitBubble) selectedUnitBubble->setActive(false);
      if (selectedUnitCounter) selectedUnitCounter->setActive(false);
      gameObject().setName(freshName(world(), gameObject(), namePrefix(baseAlliance, baseAppliance), 1, 999));
      break;
  }
  manageBaseMaterial();
  // The lambda reads the fields when the hash is taken, so it reports the current side, kind,
  // garrison and fortification rather than those at load.
  world().addStateHashSource(*this, [this](engine::StateHasher& hash) {
    hash.add(static_cast<int>(baseAlliance));
    hash.add(static_cast<int>(baseAppliance));
    hash.add(baseCurrentPopulation);
    hash.add(baseFortification);
  });
}

// Draws random numbers until no other base has the name. Uniqueness matters because
// fillNodesInReachArray tells bases apart by name.
std::string baseManager::freshName(engine::World& world, const engine::GameObject& self, const std::string& prefix,
                                   int lo, int hi) {
  const std::vector<engine::GameObject*> bases = world.findGameObjectsWithTag("Base");
  std::string name;
  // Bounded, so a map with more bases than numbers still loads (with a name used twice).
  for (int attempt = 0; attempt < 100000; ++attempt) {
    name = prefix + std::to_string(world.random().range(lo, hi));
    bool taken = false;
    for (const engine::GameObject* other : bases) taken = taken || (other != &self && other->name() == name);
    if (!taken) break;
  }
  return name;
}

void baseManager::start() {
  // An aerial base flies straight and can reach every other base, so its list is built here. A
  // ground base keeps the list it already has.
  if (baseAppliance == baseType::aerial) fillNodesInReachArray();
}

void baseManager::update() {
  manageBaseSizeBasedOnCapacity();
  switch (baseAlliance) {
    case baseSide::neutral:
      writeCounter(populationCounter.get(), baseCurrentPopulation);
      manageHighlight();
      break;
    case baseSide::captured:
      increaseBasePopulation();
      updatePopulation();
      updateSelectionStatus();
      // The two tint methods share one material colour: updateSelectionStatus keeps the alpha and
      // manageHighlight changes nothing else, so neither undoes the other.
      manageHighlight();
      if (canCreateTroops) manageTroops();
      break;
    case baseSide::enemy:
    case baseSide::outlander:
      increaseBasePopulation();
      updatePopulation();
      manageHighlight();
      break;
  }
}

void baseManager::fillNodesInReachArray() {
  nodesInReach.clear();
  for (engine::GameObject* other : world().findGameObjectsWithTag("Base")) {
    if (other->name() == gameObject().name()) continue;
    if (baseManager* base = of(other)) nodesInReach.push_back(base->nodeID);
  }
}

// Picks the scales by capacity, for example 30 gives a disc of 1.9 and 31 gives 2.3. The counter
// scale shrinks as the disc grows, so their product stays nearly level: 1.9 × 0.5 = 0.95 and 3.1 ×
// 0.32 is about 0.99. Outside 1 to 1000000 it returns false and leaves both outputs untouched.
bool baseManager::sizeBand(int capacity, float& discScale, float& counterScale) {
  if (capacity >= 1 && capacity <= 30) {
    discScale = 1.9f;
    counterScale = 0.5f;
  } else if (capacity >= 31 && capacity <= 60) {
    discScale = 2.3f;
    counterScale = 0.41f;
  } else if (capacity >= 61 && capacity <= 100) {
    discScale = 2.7f;
    counterScale = 0.36f;
  } else if (capacity >= 101 && capacity <= 1000000) {
    discScale = 3.1f;
    counterScale = 0.32f;
  } else {
    return false;
  }
  return true;
}

void baseManager::manageBaseSizeBasedOnCapacity() {
  float d = 0.0f, c = 0.0f;
  if (!sizeBand(baseCapacity, d, c)) return;
  transform().setLocalScale(glm::vec3(d, 0.001f, d) * baseScaleCorrection);
  if (populationCounter) populationCounter->transform().setLocalScale(glm::vec3(c));
}

const std::vector<MaterialRef>* baseManager::materialsOf(baseSide side) const {
  switch (side) {
    case baseSide::neutral: return &neutralBaseMeterial;
    case baseSide::captured: return &capturedBaseMeterial;
    case baseSide::enemy: return &enemyBaseMeterial;
    case baseSide::outlander: return &outlanderBaseMeterial;
  }
  return nullptr;
}

// update does not call this, so code that changes the side, kind or fortification has to call it
// for the disc to follow.
void baseManager::manageBaseMaterial() {
  if (const auto* materials = materialsOf(baseAlliance)) changeMaterial(*materials);
}

void baseManager::changeMaterial(const std::vector<MaterialRef>& _baseMeterial) {
  if (baseFortification < 1 || baseFortification > 3) return;
  if (baseAppliance != baseType::ground && baseAppliance != baseType::aerial) return;
  // The list runs ground then aerial for each fortification level. An aerial base of fortification
  // 2 uses entry 2 × 1 + 1 = 3, and a full list has six entries. With no matching entry the disc
  // keeps its present material.
  const std::size_t entry =
      static_cast<std::size_t>(2 * (baseFortification - 1) + (baseAppliance == baseType::aerial ? 1 : 0));
  if (entry >= _baseMeterial.size() || !_baseMeterial[entry]) return;
  if (engine::Renderer* renderer = disc()) renderer->setSharedMaterial(_baseMeterial[entry]);
}

void baseManager::updatePopulation() {
  if (baseCurrentPopulation < 0) baseCurrentPopulation = 1;
  engine::Renderer* counterRenderer =
      populationCounter ? populationCounter->getComponent<engine::Renderer>() : nullptr;
  // For enemy and outlander bases this flag alone decides whether the counter shows. While it is
  // hidden its text is not refreshed, so it is written again as soon as it appears.
  if (showPopulationAfterAttack) {
    if (counterRenderer) counterRenderer->setEnabled(true);
    writeCounter(populationCounter.get(), baseCurrentPopulation);
    if (showPopulationAfterAttackFlag) deactiveShowingUnitsInsideBaseAfterAttack();
  } else if (counterRenderer) {
    counterRenderer->setEnabled(false);
  }
  // Runs after the block above and overrides it, because neutral and player garrisons are open to
  // the player at all times.
  if (baseAlliance == baseSide::neutral || baseAlliance == baseSide::captured) {
    if (counterRenderer) counterRenderer->setEnabled(true);
    writeCounter(populationCounter.get(), baseCurrentPopulation);
  }
}

void baseManager::manageHighlight() {
  engine::Renderer* renderer = disc();
  if (!renderer) return;
  engine::Color tint = renderer->material().color();
  // A highlighted disc pulses between alpha 0.5 and 1.0. The time is divided by 1.2, so each way
  // takes 0.6 seconds and a full pulse 1.2.
  tint.a = isHighlighted ? 0.5f + engine::maths::pingPong(time().time() / 1.2f, 0.5f) : 1.0f;
  renderer->material().setColor(tint);
}

void baseManager::updateSelectionStatus() {
  engine::Renderer* renderer = disc();
  const bool selected = isDoubleSelected || isHalfSelected;
  if (renderer) {
    engine::Color tint = renderer->material().color();
    // Green tells the two selections apart: 0 for the whole garrison, 0.5 for half. The whole
    // garrison wins if both flags are set.
    if (isDoubleSelected) tint = {tint.r, 0.0f, tint.b, tint.a};
    else if (isHalfSelected) tint = {tint.r, 0.5f, tint.b, tint.a};
    else tint = {1.0f, 1.0f, 1.0f, tint.a};
    renderer->material().setColor(tint);
  }
  if (selectedUnitBubble) selectedUnitBubble->setActive(selected);
  if (selectedUnitCounter) {
    selectedUnitCounter->setActive(selected);
    if (selected) writeCounter(selectedUnitCounter.get(), totalSelectedUnit);
  }
}

void baseManager::increaseBasePopulation() {
  // growOneFrame knows nothing of sides or of the end of the match, so both are checked here. The
  // arrival forecast applies the same two conditions and has to change along with these.
  if (baseAlliance == baseSide::neutral || baseCurrentPopulation >= baseCapacity || CampaignState::of(world()).GameIsFinished)
    return;
  growOneFrame(breedFactor, baseCurrentPopulation, baseCapacity, baseProductionSpeed, time().deltaTime());
}

// Half rounds down, so 7 troops give 3 and a single troop gives 0, which manageTroops then
// declines to send. With neither flag set the earlier count stays.
void baseManager::getTotalSelectedUnits() {
  if (isDoubleSelected) totalSelectedUnit = baseCurrentPopulation;
  else if (isHalfSelected) totalSelectedUnit = baseCurrentPopulation / 2;
}

void baseManager::manageTroops() {
  // Cleared before any early return, so one request is tried once and not repeated each frame.
  canCreateTroops = false;
  // The count was fixed at selection; an attack since then may have left fewer troops than that.
  const int sent = std::min(totalSelectedUnit, baseCurrentPopulation);
  if (sent < 1) {
    engine::log::info("there is no troop in the base. please wait a little ;)");
    return;
  }
  engine::log::info("troops created");
  // Nothing has been subtracted yet, so a base without a convoy template keeps its garrison.
  if (!troops) return;
  engine::GameObject& convoy = world().instantiate(*troops, transform().position(), glm::quat(1, 0, 0, 0));
  if (troopMover* mover = convoy.getComponent<troopMover>()) {
    const TouchState& touch = TouchState::of(world());
    engine::GameObject* target = touch.objectTapped.get();
    engine::GameObject* source = touch.selectedBase.get();
    mover->destination = target ? &target->transform() : nullptr;
    mover->startPoint = source ? &source->transform() : nullptr;
    mover->troopAlliance = troopMover::troopSide::player;
    mover->troopPower = sent;
    if (baseAppliance == baseType::aerial) {
      convoy.setName("PlayerAerialTroop_" + std::to_string(random().range(1, 10000)));
      mover->speed = 2.0f;
      mover->troopAppliance = troopMover::troopType::aerial;
    } else {
      convoy.setName("PlayerGroundTroop_" + std::to_string(random().range(1, 10000)));
      // Only ground convoys get a route. It may be null when no path joins the two bases.
      mover->pathToFollow = getPath(target, source);
      mover->speed = 1.0f;
      mover->troopAppliance = troopMover::troopType::ground;
    }
  }
  // The comparison has to come before the subtraction: it starts the bonus period when the convoy
  // takes the entire garrison.
  if (baseCurrentPopulation == sent) activateGoodRetreat();
  baseCurrentPopulation -= sent;
}

engine::Routine baseManager::activateGoodRetreat() {
  goodRetreatBonus = true;
  co_await engine::waitSeconds(goodRetreatTimer);
  goodRetreatBonus = false;
}

// The end comes first in the arguments. Routes have a direction, so one from node 3 to node 5 does
// not serve a convoy from 5 to 3. If several routes match, the last one is returned.
engine::Transform* baseManager::getPath(engine::GameObject* _end, engine::GameObject* _start) const {
  baseManager* end = of(_end);
  baseManager* start = of(_start);
  if (!end || !start) return nullptr;
  engine::Transform* found = nullptr;
  for (const auto& route : pathsToNodesInReach) {
    if (!route) continue;
    const pathManager* path = route->getComponent<pathManager>();
    if (path && path->fromNodeID == start->nodeID && path->toNodeID == end->nodeID) found = &route->transform();
  }
  return found;
}

engine::Routine baseManager::deactiveShowingUnitsInsideBaseAfterAttack() {
  // updatePopulation runs every frame, and lowering this flag first keeps it from starting another
  // timer each time. Both flags are put back after three seconds, ready for the next attack.
  showPopulationAfterAttackFlag = false;
  co_await engine::waitSeconds(3.0);
  showPopulationAfterAttack = false;
  showPopulationAfterAttackFlag = true;
}

std::string baseManager::namePrefix(baseSide side, baseType kind) {
  const bool aerial = kind == baseType::aerial;
  switch (side) {
    case baseSide::neutral: return aerial ? "__NeutralAerialBase_" : "__NeutralGroundBase_";
    case baseSide::captured: return aerial ? "__PlayerAerialBase_" : "__PlayerGroundBase_";
    case baseSide::enemy: return aerial ? "__EnemyAerialBase_" : "__EnemyGroundBase_";
    case baseSide::outlander: return aerial ? "__OutlanderAerialBase_" : "__OutlanderGroundBase_";
  }
  return "";
}

baseManager* baseManager::of(engine::GameObject* object) {
  return object ? object->getComponent<baseManager>() : nullptr;
}

// Looks the renderer up once and keeps a handle to it. The result is null for a base without a
// renderer, so callers check it.
engine::Renderer* baseManager::disc() {
  if (!disc_) disc_ = gameObject().getComponent<engine::Renderer>();
  return disc_.get();
}

// Counters are optional: a missing object or one without a TextMesh is passed over.
void baseManager::writeCounter(engine::GameObject* counter, int value) {
  if (!counter) return;
  if (auto* text = counter->getComponent<engine::TextMesh>()) text->text = std::to_string(value);
}

}  // namespace game
