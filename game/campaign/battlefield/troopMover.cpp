/*
 * Drives a convoy to its base and settles what happens there. start launches activation, which
 * waits briefly and then runs init; fixedUpdate calls setupTroopsMovement, which moves the convoy
 * only while activeToMove is set, and update keeps the counter text equal to troopPower. At the
 * end of the way arrive hands over to unloadAndDestroy, which reinforces a base of the same side
 * or calls resolvePostAttack. There resolveArrival decides the outcome, and statistics, selection,
 * name and look of the base follow from it.
 */
#include "game/campaign/battlefield/troopMover.h"

#include <cmath>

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
#include "game/campaign/results/globalTextMeshManager.h"

namespace game {

namespace {
// 6 by 6 gives 36 cells of 10 degrees each, which is the divisor in spriteCell; change one and the
// other has to follow.
constexpr int kSheetTiles = 6;
// Heights the convoy is held at while faceHeading is set. They count in the arrival distance: with
// a waypointRadius of 0.1, a ground waypoint must stand between 0.11 and 0.31 high to be reached.
constexpr float kGroundHeight = 0.21f;
constexpr float kAerialHeight = 0.25f;
}  // namespace

void troopMover::awake() {
  // Side, power and rounded position go into the hash; heading and sprite cell do not.
  world().addStateHashSource(*this, [this](engine::StateHasher& hash) {
    hash.add(static_cast<int>(troopAlliance));
    hash.add(troopPower);
    hash.addRounded(transform().position());
  });
}

void troopMover::start() { activation(); }

void troopMover::update() {
  if (!counterText_ && troopNumberIndicator) counterText_ = troopNumberIndicator->getComponent<engine::TextMesh>();
  if (troopPower != shownPower_ && counterText_) {
    counterText_->text = std::to_string(troopPower);
    shownPower_ = troopPower;
  }
  // This also applies before activation has finished, so a creator that leaves troopPower at 0
  // loses the convoy on its first update.
  if (troopPower <= 0) world().destroy(gameObject());
}

void troopMover::fixedUpdate() {
  const bool aerial = troopAppliance == troopType::aerial;
  setupTroopsMovement(static_cast<int>(troopAppliance), kSheetTiles, kSheetTiles, aerial ? kAerialHeight : kGroundHeight);
}

engine::Routine troopMover::activation() {
  // The creator fills in the fields in the frame of the copy; they are all there by now.
  co_await engine::waitSeconds(0.05);
  // activate is not awaited, so init below runs during the delay and a waiting convoy already
  // shows its number, material and colour.
  if (startDelay > 0.0f) activate();
  else activeToMove = true;
  globalTouchManagerGO = world().findWithTag("GlobalTouchManager");
  init();
}

engine::Routine troopMover::activate() {
  co_await engine::waitSeconds(startDelay);
  activeToMove = true;
}

// Meant to run once per convoy: the body scale is multiplied, not set, so a second call would make
// a ground body 1.15 * 1.15 = 1.3225 times its template size.
void troopMover::init() {
  if (troopNumberIndicator) counterText_ = troopNumberIndicator->getComponent<engine::TextMesh>();
  if (counterText_) {
    counterText_->text = std::to_string(troopPower);
    shownPower_ = troopPower;
  }
  currentHeading = transform().forward();
  if (troopAppliance == troopType::ground && pathToFollow) {
    // The children of pathToFollow, in their order, replace whatever waypoints held. The cached
    // positions go too, so waypointAt reads the new route afresh.
    waypoints.clear();
    waypointPositions_.clear();
    for (engine::Transform* child : pathToFollow->children()) waypoints.emplace_back(child);
    if (waypoints.empty()) {
      engine::log::info("No waypoints on " + gameObject().name());
      setEnabled(false);
    }
    targetwaypoint = 0;
  }
  if (troopBody) bodyRenderer_ = troopBody->getComponent<engine::Renderer>();
  const std::size_t look = troopAppliance == troopType::ground ? 0 : 1;
  if (bodyRenderer_ && look < troopMaterials.size() && troopMaterials[look])
    bodyRenderer_->setSharedMaterial(troopMaterials[look]);
  if (troopAppliance == troopType::ground) {
    if (troopBody) troopBody->transform().setLocalScale(troopBody->transform().localScale() * 1.15f);
    // The template carries the effects of both kinds; each kind switches off those of the other.
    if (trailFX_L) trailFX_L->setActive(false);
    if (trailFX_R) trailFX_R->setActive(false);
  } else {
    if (troopBody) troopBody->transform().setLocalScale(troopBody->transform().localScale() * 0.85f);
    if (smokeFX) smokeFX->setActive(false);
  }
  // The tint comes after the material choice above, so the colour lands on the material the body
  // keeps.
  if (bodyRenderer_) {
    switch (troopAlliance) {
      case troopSide::outlander: bodyRenderer_->material().setColor({1.0f, 0.6f, 0.0f, 1.0f}); break;
      case troopSide::enemy: bodyRenderer_->material().setColor({1.0f, 0.0f, 0.0f, 1.0f}); break;
      case troopSide::player: bodyRenderer_->material().setColor({0.5f, 0.5f, 0.5f, 1.0f}); break;
    }
  }
}

// One movement step: choose the point to head for, move, turn the sprite, then test for arrival at
// the new position. Aerial convoys, and ground convoys without a route, go straight to the
// destination; the others take the waypoints in order and arrive at the last one, however far the
// destination itself is.
void troopMover::setupTroopsMovement(int _type, int _xTiles, int _yTiles, float _yOffset) {
  if (!activeToMove || arrived_ || !destination) return;
  const float dt = time().deltaTime();
  const bool straight = _type == static_cast<int>(troopType::aerial) || !pathToFollow;
  glm::vec3 targetPosition;
  if (straight) {
    targetPosition = destination->position();
  } else {
    // With no valid waypoint, or one that has gone, the convoy stays where it is for this step.
    if (targetwaypoint < 0 || targetwaypoint >= static_cast<int>(waypoints.size())) return;
    if (!waypointAt(static_cast<std::size_t>(targetwaypoint), targetPosition)) return;
  }

  engine::Transform& self = transform();
  glm::vec3 moved = self.position();
  // moveDirection is the displacement of this step, not a unit vector; it is added to the position
  // as it stands.
  moveDirection = convoyStep(moved, targetPosition, dt, speed);
  // Smooths the turn. With a step of 0.02 seconds, damping 16 moves the heading 16 * 0.02 = 0.32
  // of the way to the new direction, so a corner is spread over several steps.
  currentHeading = engine::maths::lerp(currentHeading, moveDirection, damping * dt);
  moved += moveDirection;

  if (faceHeading) {
    if (rotationDummy) {
      index = spriteCell(faceRotationDummyAlongHeading(), _xTiles * _yTiles);
      size = glm::vec2(1.0f / static_cast<float>(_xTiles), 1.0f / static_cast<float>(_yTiles));
      uIndex = static_cast<float>(index % _xTiles);
      vIndex = static_cast<float>(index / _yTiles);
      offset = cellOffset(index, _xTiles, _yTiles);
      // The material is touched only when the heading enters another cell, not on each step.
      if (bodyRenderer_ && index != shownCell_) {
        bodyRenderer_->material().setMainTextureOffset(offset);
        shownCell_ = index;
      }
    }
    // Set before the distance tests below, which are made in three dimensions and therefore see
    // this height.
    moved.y = _yOffset;
  }
  self.setPosition(moved);

  if (straight) {
    if (glm::length(destination->position() - moved) <= waypointRadius) arrive();
    return;
  }
  if (glm::length(targetPosition - moved) <= waypointRadius) {
    // At most one waypoint is passed per step; the next step heads for the new one.
    targetwaypoint += 1;
    if (targetwaypoint >= static_cast<int>(waypoints.size())) {
      targetwaypoint = 0;
      arrive();
    }
  }
}

float troopMover::faceRotationDummyAlongHeading() {
  engine::Transform& dummy = rotationDummy->transform();
  const float length = glm::length(currentHeading);
  // A heading this short has no usable direction, and dividing by its length would blow up. The
  // dummy keeps its rotation, and its present yaw still gives a sprite cell.
  if (length < 1e-6f) return dummy.eulerAngles().y;
  // What Transform::lookAt does toward (position + currentHeading), without walking the parents for the
  // dummy's own position: it stands where the convoy stands, so the direction is the heading itself.
  const glm::vec3 dir = currentHeading / length;
  glm::vec3 up(0.0f, 1.0f, 0.0f);
  // Near the vertical, the cross product of the y axis and dir shrinks toward zero and cannot be
  // normalised, so the z axis takes its place.
  if (std::abs(dir.y) > 0.9999f) up = std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
  const glm::vec3 right = glm::normalize(glm::cross(up, dir));
  const glm::quat look = glm::quat_cast(glm::mat3(right, glm::cross(dir, right), dir));
  engine::Transform* parent = dummy.parent();
  const glm::quat parentRotation = parent ? parent->rotation() : glm::quat(1, 0, 0, 0);
  // look is a world rotation, while the dummy stores one relative to its parent, so the parent's
  // rotation is taken out first. An unrotated parent needs no such step.
  dummy.setLocalRotation(parentRotation == glm::quat(1, 0, 0, 0) ? look : glm::inverse(parentRotation) * look);
  if (std::abs(dir.y) > 0.99999f) return dummy.eulerAngles().y;
  // Yaw is measured from +z toward +x: a heading of (1, 0, 0) gives 90, and (-1, 0, 0) gives -90,
  // which becomes 270.
  float yaw = glm::degrees(std::atan2(dir.x, dir.z));
  if (yaw < 0.0f) yaw += 360.0f;
  // Adding 360 to a tiny negative yaw can round to exactly 360, which is folded back to 0 to keep
  // the result below 360.
  return yaw >= 360.0f ? 0.0f : yaw;
}

// The caller checks that i lies within waypoints; here it is used as an index unchecked.
bool troopMover::waypointAt(std::size_t i, glm::vec3& position) {
  // Routes stand still for the whole level, so their points are read once.
  if (waypointPositions_.size() != waypoints.size()) {
    // A waypoint that has gone gets a zero position as a filler, so both lists keep the same
    // indices. The filler is not driven to, because the handle is tested before a position is
    // returned. Resetting headingFor_ forces the kept point to be fetched again.
    waypointPositions_.clear();
    for (const auto& w : waypoints) waypointPositions_.push_back(w ? w->position() : glm::vec3(0.0f));
    headingFor_ = -1;
  }
  // The point driven to is kept beside the rest of the convoy, so a step reads no list.
  if (headingFor_ != static_cast<int>(i)) {
    headingFor_ = static_cast<int>(i);
    headingPoint_ = waypoints[i];
    headingPosition_ = waypointPositions_[i];
  }
  if (!headingPoint_) return false;
  position = headingPosition_;
  return true;
}

void troopMover::arrive() {
  // Set before unloading, so a further step on this object returns early and the troops are not
  // counted twice.
  arrived_ = true;
  activeToMove = false;
  unloadAndDestroy(destination ? &destination->gameObject() : nullptr);
}

void troopMover::unloadAndDestroy(engine::GameObject* _targetBase) {
  baseManager* base = baseManager::of(_targetBase);
  if (!base) {
    world().destroy(gameObject());
    return;
  }
  engine::log::info("We have " + std::to_string(troopPower) + " unit inside and have reached to our destinaton base: " +
                    _targetBase->name() + ". What's next?");
  const baseManager::baseSide side = base->baseAlliance;
  const baseManager::baseType kind = base->baseAppliance;
  // The kinds are compared by number, so troopType and baseType must number ground and aerial
  // alike.
  const bool sameKind = static_cast<int>(troopAppliance) == static_cast<int>(kind);
  // baseSideOf gives no neutral for the three convoy sides, so a neutral base goes to the attack
  // branch.
  if (side == baseSideOf(troopAlliance)) {
    base->baseCurrentPopulation =
        resolveArrival(side, base->baseCurrentPopulation, base->baseFortification, side, sameKind, troopPower, false)
            .garrison;
  } else {
    const char* newName = troopAlliance == troopSide::player ? "Player"
                          : troopAlliance == troopSide::enemy ? "Enemy"
                                                              : "Outlander";
    // The name takes the base's own kind, not the convoy's: a capture changes the side of a base
    // but leaves baseAppliance alone.
    const char* newType = kind == baseManager::baseType::aerial ? "Aerial" : "Ground";
    resolvePostAttack(_targetBase, troopPower, sameKind ? 1 : 2, newName, newType);
  }
  world().destroy(gameObject());
}

// Settles an attack on a base of another side. _defenceMutliplyer matters only as 1 or not 1: it
// tells resolveArrival whether convoy and base are of the same kind.
void troopMover::resolvePostAttack(engine::GameObject* _dest, int _attPower, int _defenceMutliplyer,
                                   const std::string& _newName, const std::string& _newType) {
  baseManager* base = baseManager::of(_dest);
  if (!base) return;
  // Side and garrison are copied before anything changes, because the loss counts below need the
  // values from before the fight.
  const baseManager::baseSide s0 = base->baseAlliance;
  const int p0 = base->baseCurrentPopulation;
  const int f = base->baseFortification;

  CampaignState& stats = CampaignState::of(world());
  if (base->goodRetreatBonus) {
    stats.successfullRetreat += 1;
    // The halving comes before the fight is resolved, so a convoy of 8 attacks with 4. Integer
    // division turns 7 into 3.
    _attPower /= 2;
    createRetreatTextMesh(_dest, _attPower);
  }
  const ArrivalOutcome outcome = resolveArrival(s0, p0, f, baseSideOf(troopAlliance), _defenceMutliplyer == 1,
                                                _attPower, false);
  engine::GameObject* tapped = TouchState::of(world()).objectTapped.get();
  // The tapped object is matched by name, so this has to be read before a capture renames the
  // base.
  const bool wasTapped = tapped && tapped->name() == _dest->name();
  globalTouchManager* touch = globalTouchManagerGO ? globalTouchManagerGO->getComponent<globalTouchManager>() : nullptr;

  if (outcome.taken) {
    if (wasTapped) {
      if (touch) touch->deactiveSelection();
      if (base->selectedUnitBubble) base->selectedUnitBubble->setActive(false);
      if (base->selectedUnitCounter) base->selectedUnitCounter->setActive(false);
    }
    switch (troopAlliance) {
      case troopSide::outlander:
        // Only a base taken from the player counts as a loss; one that enemy and outlander take
        // from each other or from neutral leaves the statistics alone.
        if (s0 == baseManager::baseSide::captured) {
          stats.baseLost += 1;
          stats.unitLost += p0;
        }
        base->baseAlliance = baseManager::baseSide::outlander;
        break;
      case troopSide::enemy:
        if (s0 == baseManager::baseSide::captured) {
          stats.baseLost += 1;
          stats.unitLost += p0;
        }
        base->baseAlliance = baseManager::baseSide::enemy;
        break;
      case troopSide::player:
        stats.baseCaptured += 1;
        stats.unitDestroyed += p0;
        base->baseAlliance = baseManager::baseSide::captured;
        break;
    }
    _dest->setName(baseManager::freshName(world(), *_dest, "__" + _newName + _newType + "Base_", 1, 99999));
    // A base taken from under the player's selection can no longer send anything.
    if (TouchState::of(world()).selectedBase.get() == _dest && !wasTapped) {
      if (touch) touch->deactiveSelection();
      if (base->selectedUnitBubble) base->selectedUnitBubble->setActive(false);
      if (base->selectedUnitCounter) base->selectedUnitCounter->setActive(false);
    }
    base->baseCurrentPopulation = outcome.garrison;
    // Must follow the change of baseAlliance, which selects the material list.
    updateBaseMaterial(_dest, base->baseFortification);
    if (baseCaptureFx)
      world().instantiate(*baseCaptureFx, _dest->transform().position(), _dest->transform().rotation());
    return;
  }

  if (wasTapped && touch) touch->deactiveSelection();
  const int garrison = outcome.garrison;
  base->baseCurrentPopulation = garrison;
  // The base held, so the fallen defenders are the old garrison less the new one: 20 reduced to 12
  // counts 8. They go to unitDestroyed when the player attacked and to unitLost when the player
  // defended.
  if (troopAlliance == troopSide::player) {
    showUnitsInsideBaseForGlance(_dest);
    stats.unitDestroyed += p0 - garrison;
  } else if (s0 == baseManager::baseSide::captured) {
    stats.unitLost += p0 - garrison;
  }
}

void troopMover::createRetreatTextMesh(engine::GameObject* _targetBase, int _unitDestroyed) {
  if (!retreatFX || !_targetBase) return;
  // The 90 degree turn about x lays the text flat, to be read from above.
  engine::GameObject& text = world().instantiate(*retreatFX, _targetBase->transform().position(),
                                                 engine::quatFromEuler(glm::vec3(90.0f, 0.0f, 0.0f)));
  text.setName("RetreatText");
  if (auto* floating = text.getComponent<globalTextMeshManager>())
    floating->textOutput = std::to_string(_unitDestroyed) + " Killed in Retreat!";
}

void troopMover::showUnitsInsideBaseForGlance(engine::GameObject* _destinationBase) {
  if (baseManager* base = baseManager::of(_destinationBase)) base->showPopulationAfterAttack = true;
}

void troopMover::updateBaseMaterial(engine::GameObject* _targetBase, int _level) {
  baseManager* base = baseManager::of(_targetBase);
  if (!base || base->baseAlliance == baseManager::baseSide::neutral) return;
  const std::vector<MaterialRef>* materials = base->materialsOf(base->baseAlliance);
  if (!materials) return;
  // Ground and aerial looks alternate in the list: levels 1, 2, 3 are entries 0, 2, 4 for ground
  // and 1, 3, 5 for aerial. Another level falls back to entry 0, and a missing entry leaves the
  // present material in place.
  std::size_t entry = 0;
  if (base->baseAppliance == baseManager::baseType::ground) {
    entry = _level == 2 ? 2 : _level == 3 ? 4 : 0;
  } else if (_level >= 1 && _level <= 3) {
    entry = static_cast<std::size_t>(2 * (_level - 1) + 1);
  }
  if (entry >= materials->size() || !(*materials)[entry]) return;
  if (auto* renderer = _targetBase->getComponent<engine::Renderer>()) renderer->setSharedMaterial((*materials)[entry]);
}

engine::Transform* troopMover::getPath(engine::GameObject* _end, engine::GameObject* _start) const {
  baseManager* start = baseManager::of(_start);
  return start ? start->getPath(_end, _start) : nullptr;
}

// Each cell covers 10 degrees, and the sheet is shifted by one cell. With 36 tiles, a yaw of 95
// gives 9 + 1 = 10, and 355 gives 35 + 1 = 36, which wraps to 0.
int troopMover::spriteCell(float yawDegrees, int tiles) {
  if (tiles <= 0) return 0;
  return (engine::maths::toIntTowardZero(yawDegrees / 10.0f) + 1) % tiles;
}

// Texture v grows upward while rows count down, hence the subtraction from 1. Cell 10 on a 6 by 6
// sheet is column 4, row 1, so the offset is (4/6, 1 - 1/6 - 1/6), about (0.667, 0.667).
glm::vec2 troopMover::cellOffset(int cell, int xTiles, int yTiles) {
  const glm::vec2 cellSize(1.0f / static_cast<float>(xTiles), 1.0f / static_cast<float>(yTiles));
  const float u = static_cast<float>(cell % xTiles);
  const float v = static_cast<float>(cell / yTiles);
  return {cellSize.x * u, 1.0f - cellSize.y - cellSize.y * v};
}

baseManager::baseSide troopMover::baseSideOf(troopSide side) {
  switch (side) {
    case troopSide::player: return baseManager::baseSide::captured;
    case troopSide::enemy: return baseManager::baseSide::enemy;
    case troopSide::outlander: return baseManager::baseSide::outlander;
  }
  return baseManager::baseSide::neutral;
}

}  // namespace game
