/*
 * Publishes the battle's classes to the engine under text names. Each class gets its data fields
 * in the type registry, then four of them register their messages, and finally the handlers that
 * UI buttons call are added by class and action name. The function runs its body once per process,
 * whatever the number of callers.
 */
#include "game/network_battle/NetworkBattleTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiActions.h"
#include "game/network_battle/ArcherMultiplayer.h"
#include "game/network_battle/CharacterManagerMultiplayer.h"
#include "game/network_battle/CharacterMultiplayer.h"
#include "game/network_battle/GameManagerMultiplayer.h"
#include "game/network_battle/MobileMultiplayer.h"
#include "game/network_battle/NetworkCalls.h"
#include "game/network_battle/autoplay/NetBattleRun.h"

namespace game {

void registerNetworkBattleTypes() {
  // Set before the work starts, so a repeated or nested call returns at once. Without it
  // registerNetBattleRun would add a second world hook, stop condition and reporter.
  static bool done = false;
  if (done) return;
  done = true;
  registerNetworkedClasses();
  engine::TypeRegistry& registry = engine::TypeRegistry::global();

  using C = CharacterMultiplayer;
  // The quoted name and the member pointer are independent: renaming a member in C++ leaves the
  // registered name as it was, and a misspelt string still compiles.
  registry.add<C>("CharacterMultiplayer")
      .field("lives", &C::lives)
      .field("damage", &C::damage)
      .field("minAttackDistance", &C::minAttackDistance)
      .field("castleStoppingDistance", &C::castleStoppingDistance)
      .field("dieParticles", &C::dieParticles)
      .field("unitType", &C::unitType)
      .field("healthBarFill", &C::healthBarFill)
      .field("sideMark", &C::sideMark);
  C::registerMessages();

  using A = ArcherMultiplayer;
  registry.add<A>("ArcherMultiplayer")
      .field("arrow", &A::arrow)
      .field("arrowSpawner", &A::arrowSpawner)
      .field("animationArrow", &A::animationArrow);
  A::registerMessages();

  using M = CharacterManagerMultiplayer;
  registry.add<M>("CharacterManagerMultiplayer")
      .field("troops", &M::troops)
      .field("highlightSelectedButton", &M::highlightSelectedButton)
      .field("buttonHighlight", &M::buttonHighlight)
      .field("button", &M::button)
      .field("rectangleStyle", &M::rectangleStyle)
      .field("newUnitEffect", &M::newUnitEffect)
      .field("cursorTexture", &M::cursorTexture)
      .field("cursorTexture1", &M::cursorTexture1)
      .field("bombLoadingSpeed", &M::bombLoadingSpeed)
      .field("BombRange", &M::BombRange)
      .field("bombExplosion", &M::bombExplosion)
      .field("maxGold", &M::maxGold)
      .field("addGold", &M::addGold)
      .field("addGoldTime", &M::addGoldTime)
      .field("ownHalfOnly", &M::ownHalfOnly)
      .field("killLabel", &M::killLabel);
  M::registerMessages();

  using G = GameManagerMultiplayer;
  registry.add<G>("GameManagerMultiplayer").field("fadespeed", &G::fadespeed).field("cam", &G::cam);
  G::registerMessages();

  using Mo = MobileMultiplayer;
  // Only fields are registered here. This class is absent from kNetworkedClasses and has no
  // messages of its own to register.
  registry.add<Mo>("MobileMultiplayer").field("moveUnits", &Mo::moveUnits).field("selectUnits", &Mo::selectUnits);

  registerNetBattleRun();

  using engine::UiActions;
  // Both names are plain strings that the compiler cannot check against the member pointer, so a
  // rename has to be carried through by hand.
  UiActions::add("CharacterManagerMultiplayer", "selectUnit", &M::selectUnit);
  UiActions::add("CharacterManagerMultiplayer", "selectCharacters", &M::selectCharacters);
  UiActions::add("CharacterManagerMultiplayer", "placeBomb", &M::placeBomb);
  UiActions::add("GameManagerMultiplayer", "backToMenu", &G::backToMenu);
  UiActions::add("MobileMultiplayer", "moveCameraButtonDown", &Mo::moveCameraButtonDown);
  UiActions::add("MobileMultiplayer", "moveCameraButtonUp", &Mo::moveCameraButtonUp);
  UiActions::add("MobileMultiplayer", "toggleDeployMode", &Mo::toggleDeployMode);
  UiActions::add("MobileMultiplayer", "switchSelectionMode", &Mo::switchSelectionMode);
}

}  // namespace game
