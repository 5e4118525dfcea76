/*
 * Registers the component types of each game module in turn, once per process however often it is
 * called.
 */
#include "game/Registration.h"

#include "game/effects/EffectsTypes.h"
#include "game/campaign/CampaignTypes.h"
#include "game/campaign/results/ResultsTypes.h"
#include "game/field_battle/FieldBattleTypes.h"
#include "game/menus/MenusTypes.h"
#include "game/network_battle/NetworkBattleTypes.h"
#include "game/publisher/PublisherTypes.h"

namespace game {

void registerGameTypes() {
  static bool done = false;
  if (done) return;
  // Set before the registrations run, so a call made from inside one returns at once.
  done = true;
  registerEffectsTypes();
  registerCampaignTypes();
  registerResultsTypes();
  registerMenusTypes();
  registerPublisherTypes();
  registerNetworkBattleTypes();
  registerFieldBattleTypes();
}

}  // namespace game
