/*
 * Hands the level's gold time to winPlane through a saved setting.
 */
#include "game/campaign/results/levelGoldTime.h"

#include "engine/prefs/Prefs.h"

namespace game {

void levelGoldTime::awake() { prefs().setInt("tmpLevelGoldTime", goldTime); }

}  // namespace game
