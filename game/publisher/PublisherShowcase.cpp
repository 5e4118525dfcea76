/*
 * Hands the row and its text to the world's manager at scene start.
 */
#include "game/publisher/PublisherShowcase.h"

#include "game/publisher/AdModuleManager.h"

namespace game {

void PublisherShowcase::start() {
  Orvo::AdModule::AdModuleManager::Instance(world()).AddChestPanelReward(unlockRow, rewardText);
}

}  // namespace game
