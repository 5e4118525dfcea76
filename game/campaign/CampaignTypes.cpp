/*
 * Ties the names used in level data to the members of the campaign's components, then installs the
 * campaign's hooks. Each component goes into the one global registry under a text name, and each
 * field call pairs a text key with a pointer to a member, which is how a loader that knows only
 * text can fill typed objects. The calls at the end hand over to other modules for campaign runs,
 * replays and the check of campaign scenes.
 */
#include "game/campaign/CampaignTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/campaign/CampaignSceneCheck.h"
#include "game/campaign/autoplay/CampaignRun.h"
#include "game/campaign/firstPlayTutorial.h"
#include "game/campaign/replay/ReplayRecorder.h"
#include "game/campaign/replay/replayList.h"
#include "game/campaign/battlefield/baseManager.h"
#include "game/campaign/battlefield/gameManager.h"
#include "game/campaign/battlefield/globalTouchManager.h"
#include "game/campaign/battlefield/pathManager.h"
#include "game/campaign/battlefield/sceneGraph.h"
#include "game/campaign/battlefield/sirenPlaneManager.h"
#include "game/campaign/battlefield/stone.h"
#include "game/campaign/battlefield/troopAudioManager.h"
#include "game/campaign/battlefield/troopMover.h"
#include "game/campaign/battlefield/waveCircleManager.h"
#include "game/campaign/opponents/commanderDifficulty.h"
#include "game/campaign/opponents/enemyMastermind.h"
#include "game/campaign/opponents/outlanderMastermind.h"
#include "game/campaign/results/globalTextMeshManager.h"

namespace game {

// Has no guard of its own against a second run; registerGameTypes() provides it by calling this
// once.
void registerCampaignTypes() {
  engine::TypeRegistry& registry = engine::TypeRegistry::global();
  using B = baseManager;
  // The strings are what level data is matched by, so their exact spelling counts, as in
  // "neutralBaseMeterial". A member can be renamed in C++ while its string stays, but a changed
  // string no longer matches data written with the old one. No ranges are declared here:
  // checkCampaignScene() tests the capacity, starting garrison, fortification and production speed
  // of a loaded level instead.
  registry.add<B>("baseManager")
      .field("baseAlliance", &B::baseAlliance)
      .field("baseAppliance", &B::baseAppliance)
      .field("nodeID", &B::nodeID)
      .field("nodesInReach", &B::nodesInReach)
      .field("pathsToNodesInReach", &B::pathsToNodesInReach)
      .field("baseCapacity", &B::baseCapacity)
      .field("baseStartingPopulation", &B::baseStartingPopulation)
      .field("baseCurrentPopulation", &B::baseCurrentPopulation)
      .field("baseProductionSpeed", &B::baseProductionSpeed)
      .field("totalSelectedUnit", &B::totalSelectedUnit)
      .field("baseFortification", &B::baseFortification)
      .field("baseScaleCorrection", &B::baseScaleCorrection)
      .field("isHalfSelected", &B::isHalfSelected)
      .field("isDoubleSelected", &B::isDoubleSelected)
      .field("isHighlighted", &B::isHighlighted)
      .field("canCreateTroops", &B::canCreateTroops)
      .field("showPopulationAfterAttack", &B::showPopulationAfterAttack)
      .field("populationCounter", &B::populationCounter)
      .field("capacityFullFlag", &B::capacityFullFlag)
      .field("selectedUnitBubble", &B::selectedUnitBubble)
      .field("selectedUnitCounter", &B::selectedUnitCounter)
      .field("troops", &B::troops)
      .field("breedFactor", &B::breedFactor)
      .field("goodRetreatBonus", &B::goodRetreatBonus)
      .field("goodRetreatTimer", &B::goodRetreatTimer)
      .field("showPopulationAfterAttackFlag", &B::showPopulationAfterAttackFlag)
      .field("neutralBaseMeterial", &B::neutralBaseMeterial)
      .field("capturedBaseMeterial", &B::capturedBaseMeterial)
      .field("enemyBaseMeterial", &B::enemyBaseMeterial)
      .field("outlanderBaseMeterial", &B::outlanderBaseMeterial);

  // A route has a direction: the scene check accepts it for a move only when fromNodeID is the
  // sending base and toNodeID the target, so a route from 2 to 5 does not serve a move from 5 to
  // 2. That check takes the waypoints from the object's children, not from the waypoints field.
  registry.add<pathManager>("pathManager")
      .field("fromNodeID", &pathManager::fromNodeID)
      .field("toNodeID", &pathManager::toNodeID)
      .field("waypoints", &pathManager::waypoints)
      .field("reverseMode", &pathManager::reverseMode);

  // Added without fields: the name alone lets level data put the component on an object.
  registry.add<sceneGraph>("sceneGraph");

  using T = troopMover;
  // Settings and the values that change during a drive are bound alike. The scene check reads
  // waypointRadius from the convoy templates, so a smaller value there tightens what it asks of
  // every ground route. AutoplayPolicy relies on destination, troopAlliance and troopPower to
  // count the troops already on their way to a base.
  registry.add<T>("troopMover")
      .field("destination", &T::destination)
      .field("startPoint", &T::startPoint)
      .field("pathToFollow", &T::pathToFollow)
      .field("waypoints", &T::waypoints)
      .field("speed", &T::speed)
      .field("troopPower", &T::troopPower)
      .field("troopAlliance", &T::troopAlliance)
      .field("troopAppliance", &T::troopAppliance)
      .field("troopNumberIndicator", &T::troopNumberIndicator)
      .field("troopBody", &T::troopBody)
      .field("rotationDummy", &T::rotationDummy)
      .field("smokeFX", &T::smokeFX)
      .field("trailFX_L", &T::trailFX_L)
      .field("trailFX_R", &T::trailFX_R)
      .field("baseCaptureFx", &T::baseCaptureFx)
      .field("retreatFX", &T::retreatFX)
      .field("troopMaterials", &T::troopMaterials)
      .field("globalTouchManagerGO", &T::globalTouchManagerGO)
      .field("startDelay", &T::startDelay)
      .field("activeToMove", &T::activeToMove)
      .field("waypointRadius", &T::waypointRadius)
      .field("faceHeading", &T::faceHeading)
      .field("damping", &T::damping)
      .field("targetHeading", &T::targetHeading)
      .field("currentHeading", &T::currentHeading)
      .field("moveDirection", &T::moveDirection)
      .field("targetwaypoint", &T::targetwaypoint)
      .field("index", &T::index)
      .field("size", &T::size)
      .field("uIndex", &T::uIndex)
      .field("vIndex", &T::vIndex)
      .field("offset", &T::offset);

  // The scene check looks this component up on the object tagged "GlobalTouchManager" and reports
  // an unset selectionCircle.
  registry.add<globalTouchManager>("globalTouchManager").field("selectionCircle", &globalTouchManager::selectionCircle);

  using G = gameManager;
  // The scene check wants one of these in each campaign level, with GUIClockText set.
  registry.add<G>("gameManager")
      .field("canMonitor", &G::canMonitor)
      .field("checkPeriod", &G::checkPeriod)
      .field("GUIClockText", &G::GUIClockText)
      .field("save", &G::save);

  registry.add<waveCircleManager>("waveCircleManager")
      .field("target", &waveCircleManager::target)
      .field("runUpdate", &waveCircleManager::runUpdate);
  registry.add<sirenPlaneManager>("sirenPlaneManager").field("sirenSfx", &sirenPlaneManager::sirenSfx);
  registry.add<troopAudioManager>("troopAudioManager")
      .field("tauntArray", &troopAudioManager::tauntArray)
      .field("defaultPlaneSfx", &troopAudioManager::defaultPlaneSfx)
      .field("defaultTankSfx", &troopAudioManager::defaultTankSfx)
      .field("currentSfx", &troopAudioManager::currentSfx);
  registry.add<stone>("stone");

  using E = enemyMastermind;
  // The wave fields belong together: when useNewWave is set, wavesPower and wavesSendFlag need
  // equal lengths and numberOfWaves must state that length. The binding itself does not compare
  // them; the scene check does. Its troops template also counts towards the smallest arrival
  // radius.
  registry.add<E>("enemyMastermind")
      .field("troops", &E::troops)
      .field("waveCircle", &E::waveCircle)
      .field("sirenPlane", &E::sirenPlane)
      .field("checkPeriod", &E::checkPeriod)
      .field("chanceForWildSelection", &E::chanceForWildSelection)
      .field("useNewWave", &E::useNewWave)
      .field("newWaveStartSleep", &E::newWaveStartSleep)
      .field("waveSendCooldownDelay", &E::waveSendCooldownDelay)
      .field("numberOfWaves", &E::numberOfWaves)
      .field("wavesPower", &E::wavesPower)
      .field("wavesSendFlag", &E::wavesSendFlag);
  using O = outlanderMastermind;
  // Unlike enemyMastermind, this one may be absent from a level without a complaint from the scene
  // check. Where it exists, its troops template is checked for a troopMover like the others.
  registry.add<O>("outlanderMastermind")
      .field("troops", &O::troops)
      .field("checkPeriod", &O::checkPeriod)
      .field("chanceForWildSelection", &O::chanceForWildSelection)
      .field("outlanderIsInTheScene", &O::outlanderIsInTheScene);
  using D = commanderDifficulty;
  // The only fields in this function with declared ranges. Both periods start at 0.1, which leaves
  // out zero and negative values, and hardAttackShare may go up to 1.5 where easyAttackShare ends
  // at 1.
  registry.add<D>("commanderDifficulty")
      .field("easyCheckPeriod", &D::easyCheckPeriod, engine::FieldRange{0.1, 600})
      .field("hardCheckPeriod", &D::hardCheckPeriod, engine::FieldRange{0.1, 600})
      .field("easyAttackShare", &D::easyAttackShare, engine::FieldRange{0.05, 1})
      .field("hardAttackShare", &D::hardAttackShare, engine::FieldRange{0.05, 1.5});

  using F = globalTextMeshManager;
  registry.add<F>("globalTextMeshManager")
      .field("startingPoint", &F::startingPoint)
      .field("textOutput", &F::textOutput)
      .field("startingSize", &F::startingSize)
      .field("lifetime", &F::lifetime);

  registry.add<replayList>("replayList")
      .field("buttonName", &replayList::buttonName)
      .field("coveredButtons", &replayList::coveredButtons);

  registry.add<firstPlayTutorial>("firstPlayTutorial")
      .field("seenKey", &firstPlayTutorial::seenKey)
      .field("sequence", &firstPlayTutorial::sequence);

  // From here on no fields are bound in place; each call leaves the work to the module that owns
  // it.
  registerCampaignRun();
  registerReplayRecording();
  registerReplayMenu();
  // Only hands the check function to the scene manager; no level is examined at this point.
  registerCampaignSceneCheck();
}

}  // namespace game
