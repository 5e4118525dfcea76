/*
 * Logs the game's end and requests the advert on each enable, if a bridge exists.
 */
#include "game/effects/GameOver.h"

#include "engine/core/Log.h"
#include "game/publisher/AdEmpty.h"

namespace game {

void GameOver::onEnable() {
  engine::log::info("游戏结束");
  if (AdEmpty* bridge = AdEmptyState::of(world()).Instance.get()) bridge->ADShowChaPing();
}

}  // namespace game
