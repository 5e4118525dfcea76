/*
 * Steps the saved game speed on a tap and rewrites the caption to match.
 */
#include "game/field_battle/FieldSpeedButton.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/field_battle/FieldBattleState.h"
#include "game/menus/GameSpeed.h"

namespace game {

void FieldSpeedButton::start() { writeCaption(); }

void FieldSpeedButton::cycleSpeed() {
  const FieldBattleState& state = FieldBattleState::of(world());
  // A finished battle holds time at zero, so taps are ignored once either result is set.
  if (state.victory || state.gameOver) return;
  cycleGameSpeed(world());
  // A time scale of zero means a pause, which applying the speed would end.
  if (time().timeScale() > 0.0f) applyGameSpeed(world());
  writeCaption();
}

void FieldSpeedButton::writeCaption() {
  engine::GameObject* button = world().find(captionObject);
  if (!button) return;
  if (auto* text = button->getComponentInChildren<engine::Text>()) text->text = gameSpeedCaption(gameSpeed(world()));
}

}  // namespace game
