/*
 * Turns single taps into selections and convoy orders. Each frame until the match is finished,
 * update looks for a tap, casts a ray from the camera through it and acts on the object hit. A
 * first tap on a player's base selects half its garrison, a second the whole, and a tap on another
 * base asks the selected one for a convoy. The selection lives in the world's TouchState, while
 * the flags and unit count sit on the bases themselves.
 */
#include "game/campaign/battlefield/globalTouchManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/campaign/FloatText.h"
#include "game/campaign/battlefield/arrivalForecast.h"
#include "game/campaign/battlefield/baseManager.h"
#include "game/campaign/battlefield/gameManager.h"
#include "game/campaign/battlefield/sceneGraph.h"

namespace game {

namespace {
// Where the ring waits while nothing is selected: off the map, beyond its top left corner.
const glm::vec3 kRingParking(-12.0f, 0.19f, 10.0f);
}  // namespace

void globalTouchManager::awake() {
  touch().tapEnabled = true;
  touch().baseObjects.clear();
  for (engine::GameObject* base : world().findGameObjectsWithTag("Base")) touch().baseObjects.emplace_back(base);
  touch().objectTapped = world().findWithTag("Deactivator");
  if (!gameObject().getComponent<arrivalForecast>()) gameObject().addComponent<arrivalForecast>();
}

void globalTouchManager::start() { clearSelectionAtStart(); }

void globalTouchManager::update() {
  if (!CampaignState::of(world()).GameIsFinished) touchManager();
}

engine::Routine globalTouchManager::clearSelectionAtStart() {
  touch().selectedBase = nullptr;
  touch().selectionLevel = 0;
  touch().selectionCircleTarget = nullptr;
  co_await engine::waitSeconds(1.0);
}

bool globalTouchManager::readTap(glm::vec2& point) const {
  const engine::Input& in = input();
  // A finger counts when it lifts, the mouse button when it goes down. Touch is asked first, and
  // point stays unwritten when there is no tap.
  if (in.touchCount() > 0 && in.getTouch(0).phase == engine::TouchPhase::Ended && touch().tapEnabled) {
    point = in.getTouch(0).position;
    return true;
  }
  if (in.getMouseButtonDown(0) && touch().tapEnabled) {
    point = in.mousePosition();
    return true;
  }
  return false;
}

engine::Routine globalTouchManager::touchManager() {
  glm::vec2 point;
  if (!readTap(point)) co_return;
  engine::Camera* camera = engine::Camera::main(world());
  if (!camera) co_return;
  ray = camera->screenPointToRay(point);
  if (!engine::physics::raycast(world(), ray, hitInfo) || !hitInfo.gameObject()) co_return;

  engine::GameObject* tapped = hitInfo.gameObject();
  touch().objectTapped = tapped;
  baseManager* tappedBase = tapped->compareTag("Base") ? baseManager::of(tapped) : nullptr;

  // With nothing selected, the ring also marks enemy and outlander bases, although they cannot be
  // selected below. Its size follows the base: a base scaled 2 in x and z gets a ring of 2.6 by
  // 1.2.
  if (tappedBase && !touch().selectedBase && tappedBase->baseAlliance != baseManager::baseSide::neutral) {
    engine::log::info("Tapped base name: " + tapped->name() + " - " + floatText(time().time()));
    if (selectionCircle) {
      engine::Transform& ring = selectionCircle->transform();
      const engine::Transform& base = tapped->transform();
      ring.setPosition(base.position() - glm::vec3(0.0f, 0.05f, 0.35f));
      ring.setLocalScale({base.localScale().x * 1.3f, ring.localScale().y, base.localScale().z * 0.6f});
    }
    touch().selectionCircleTarget = tapped;
  }
  if (tapped->compareTag("Deactivator")) deactiveSelection();

  if (!tappedBase) co_return;
  // Read before the selection methods write selectedBase, so the first tap on a player's base
  // finds none and the second finds the base itself. That difference separates half from full
  // selection.
  engine::GameObject* source = touch().selectedBase.get();
  if (tappedBase->baseAlliance == baseManager::baseSide::captured && !source) {
    makeBaseHalfSelected();
    co_return;
  }
  if (tappedBase->baseAlliance == baseManager::baseSide::captured && source == tapped) {
    makeBaseFullSelected();
    co_return;
  }
  baseManager* sourceBase = baseManager::of(source);
  // Ends a tap on a rival or neutral base while nothing is selected, and refuses an order from a
  // base that has changed side since it was selected.
  if (!sourceBase || source == tapped || sourceBase->baseAlliance != baseManager::baseSide::captured) co_return;
  // A ground base can send just to nodes in its own reach list, and a refused order also drops the
  // selection. An aerial base skips this check.
  if (sourceBase->baseAppliance == baseManager::baseType::ground) {
    if (!sceneGraph::checkPathBetweenBases(tapped, source)) {
      engine::log::info("There is no way!");
      deactiveSelection();
      co_return;
    }
  } else if (sourceBase->baseAppliance != baseManager::baseType::aerial) {
    co_return;
  }
  sourceBase->canCreateTroops = true;
  // The request is served in the source base's own frame, so the selection stays in place for a
  // moment before it is cleared.
  co_await engine::waitSeconds(0.02);
  deactiveSelection();
}

void globalTouchManager::makeBaseHalfSelected() {
  baseManager* base = baseManager::of(touch().objectTapped);
  if (!base) return;
  base->isHalfSelected = true;
  // Whole-number division drops the odd unit: a garrison of 7 selects 3. The count is taken at the
  // tap and does not follow later growth here.
  base->totalSelectedUnit = base->isDoubleSelected ? base->baseCurrentPopulation : base->baseCurrentPopulation / 2;
  sceneGraph::highlightNeighbours(world(), touch().objectTapped.get());
  touch().selectedBase = touch().objectTapped;
  touch().selectionLevel = 1;
}

void globalTouchManager::makeBaseFullSelected() {
  baseManager* base = baseManager::of(touch().objectTapped);
  if (!base) return;
  base->isDoubleSelected = true;
  base->totalSelectedUnit = base->baseCurrentPopulation;
  sceneGraph::highlightNeighbours(world(), touch().objectTapped.get());
  touch().selectedBase = touch().objectTapped;
  touch().selectionLevel = 2;
}

void globalTouchManager::deactiveSelection() {
  // Goes through the whole base list because highlights sit on the neighbours, not on the selected
  // base alone. The unit count and the convoy request are left untouched, so clearing does not
  // cancel an order just given.
  for (const auto& object : touch().baseObjects) {
    if (baseManager* base = baseManager::of(object)) {
      base->isHalfSelected = false;
      base->isDoubleSelected = false;
      base->isHighlighted = false;
    }
  }
  touch().selectedBase = nullptr;
  touch().selectionLevel = 0;
  if (selectionCircle) selectionCircle->transform().setPosition(kRingParking);
  touch().selectionCircleTarget = nullptr;
  engine::log::info("Deselected all bases !");
}

void globalTouchManager::playSFX(const std::shared_ptr<const engine::AudioClip>& _sfx) {
  auto* source = gameObject().getComponent<engine::AudioSource>();
  // A clip still playing is left to finish, and the new one is dropped rather than queued.
  if (!source || source->isPlaying()) return;
  source->clip = _sfx;
  source->play();
}

}  // namespace game
