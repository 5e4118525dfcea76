/*
 * Destroys the castle's object once its lives run out, unless the battle is already decided, and
 * adds the rounded lives to the world's state hash.
 */
#include "game/field_battle/Castle.h"

#include "engine/core/StateHash.h"
#include "engine/core/World.h"
#include "game/field_battle/FieldBattleState.h"

namespace game {

void Castle::awake() {
  world().addStateHashSource(*this, [this](engine::StateHasher& h) { h.addRounded(lives); });
}

void Castle::update() {
  const FieldBattleState& state = FieldBattleState::of(world());
  if (lives <= 0.0f && !state.victory && !state.gameOver) {
    lives = 0.0f;
    world().destroy(gameObject());
  }
}

}  // namespace game
