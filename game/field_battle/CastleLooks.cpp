/*
 * Turns a castle's remaining life into a single index and switches the matching object on. `start`
 * records the full life before the first pick, since later shares are measured against it; `show`
 * then acts only when the index changes.
 */
#include "game/field_battle/CastleLooks.h"

#include "engine/core/GameObject.h"
#include "game/field_battle/Castle.h"

namespace game {

namespace {

Castle* castleOf(const engine::Handle<engine::GameObject>& object) {
  return object ? object->getComponent<Castle>() : nullptr;
}

}  // namespace

void CastleLooks::start() {
  if (Castle* c = castleOf(castle)) startLives = c->lives;
  update();
}

void CastleLooks::update() {
  const Castle* c = castleOf(castle);
  const int ruined = static_cast<int>(stages.size());
  if (!c || c->lives <= 0.0f) {
    show(ruined);
    return;
  }
  if (stages.empty()) {
    // Differs from the initial -1, so the first call takes effect, and from 0, the ruins' index
    // here.
    show(-2);  // standing, and no look of its own to show: only the ruins are hidden
    return;
  }
  const float share = startLives > 0.0f ? c->lives / startLives : 1.0f;
  show(stageFor(share));
}

// With thresholds 0.7 and 0.3, a share of 0.5 gives stage 1.
int CastleLooks::stageFor(float share) const {
  int stage = 0;
  for (float threshold : thresholds)
    if (share < threshold) ++stage;
  // Surplus thresholds stop at the last look, so they cannot reach the ruins' index.
  const int last = static_cast<int>(stages.size()) - 1;
  return last < 0 ? 0 : (stage < last ? stage : last);
}

void CastleLooks::show(int stage) {
  if (stage == shownStage) return;
  shownStage = stage;
  for (int i = 0; i < static_cast<int>(stages.size()); ++i)
    if (stages[i]) stages[i]->setActive(i == stage);
  if (ruins) ruins->setActive(stage == static_cast<int>(stages.size()));
}

}  // namespace game
