/*
 * Copies the commander's numberOfWaves into the shared remainingWave at the start, then rewrites
 * the 3D text from that number every frame, so a change made elsewhere shows without a call here.
 * Without a commander the number stays as it was.
 */
#include "game/menus/endlessManager.h"

#include <string>

#include "engine/render/TextMesh.h"
#include "game/campaign/opponents/enemyMastermind.h"
#include "game/menus/MenusState.h"

namespace game {

void endlessManager::start() {
  if (!enemyAI) return;
  if (auto* commander = enemyAI->getComponent<enemyMastermind>())
    MenusState::of(world()).remainingWave = commander->numberOfWaves;
}

std::string endlessManager::waveText(int wavesLeft) {
  return wavesLeft <= 0 ? std::string("Final Wave") : std::to_string(wavesLeft) + " Wave to go";
}

void endlessManager::update() {
  if (!wave3dText) return;
  if (auto* text = wave3dText->getComponent<engine::TextMesh>()) text->text = waveText(MenusState::of(world()).remainingWave);
}

}  // namespace game
