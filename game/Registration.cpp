#include "game/Registration.h"

namespace game {

void registerGameTypes() {
  static bool done = false;
  if (done) return;
  done = true;
}

}  // namespace game
