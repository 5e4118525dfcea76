/*
 * Keeps battlefield taps off while the sequence is active, saves the seen flag once its DESTROY
 * component is gone, and turns taps back on one update later.
 */
#include "game/campaign/firstPlayTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "game/campaign/battlefield/globalTouchManager.h"
#include "game/effects/DESTROY.h"

namespace game {

void firstPlayTutorial::awake() {
  if (prefs().getInt(seenKey) == 1 && sequence) sequence->setActive(false);
}

bool firstPlayTutorial::showing() const { return sequence && sequence->activeSelf() && sequence->getComponent<DESTROY>(); }

void firstPlayTutorial::update() {
  if (finished_) {
    // A frame after the last tap, so the battlefield never hears it.
    TouchState::of(world()).tapEnabled = true;
    setEnabled(false);
    return;
  }
  // A sequence switched off in awake ends here, leaving tapEnabled as it is.
  if (!sequence || !sequence->activeSelf()) return;
  TouchState::of(world()).tapEnabled = false;
  if (sequence->getComponent<DESTROY>()) return;
  prefs().setInt(seenKey, 1);
  finished_ = true;
}

}  // namespace game
