#include "game/Registration.h"

#include "game/effects/EffectsTypes.h"
#include "game/campaign/CampaignTypes.h"

namespace game {

void registerGameTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  registerEffectsTypes();
  registerCampaignTypes();
}

}  // namespace game
