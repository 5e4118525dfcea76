/*
 * Replaces the check period and attack share of the commanders on its own object once, in awake,
 * and leaves both alone at Normal.
 */
#include "game/campaign/opponents/commanderDifficulty.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/campaign/opponents/Difficulty.h"
#include "game/campaign/opponents/enemyMastermind.h"
#include "game/campaign/opponents/outlanderMastermind.h"

namespace game {

namespace {

// A template because each commander declares its own checkPeriod. An object with one commander
// gives null for the other, which is skipped.
template <class Commander>
void apply(Commander* commander, float checkPeriod, float attackShare) {
  if (!commander) return;
  commander->checkPeriod = checkPeriod;
  commander->attackShare = attackShare;
}

}  // namespace

void commanderDifficulty::awake() {
  const Difficulty d = difficulty(world());
  if (d == Difficulty::Normal) return;
  const bool easy = d == Difficulty::Easy;
  const float period = easy ? easyCheckPeriod : hardCheckPeriod;
  const float share = easy ? easyAttackShare : hardAttackShare;
  apply(gameObject().getComponent<enemyMastermind>(), period, share);
  apply(gameObject().getComponent<outlanderMastermind>(), period, share);
}

}  // namespace game
