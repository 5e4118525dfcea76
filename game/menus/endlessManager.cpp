#include "game/menus/endlessManager.h"

namespace game {

int endlessManager::remainingWave = 0;

}  // namespace game
