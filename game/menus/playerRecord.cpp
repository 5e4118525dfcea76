/*
 * Copies the saved progress into the record's text meshes and emblem once, in start(). Nothing
 * refreshes them afterwards, so a changed value appears only when the scene starts again. Objects
 * that are not set or have no text mesh are skipped, which lets a scene show part of the record.
 */
#include "game/menus/playerRecord.h"

#include <cmath>
#include <cstdio>

#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/campaign/results/rankManager.h"

namespace game {

namespace {
void show(const engine::Handle<engine::GameObject>& object, const std::string& text) {
  if (!object) return;
  if (auto* mesh = object->getComponent<engine::TextMesh>()) mesh->text = text;
}
}  // namespace

// Drops the fraction and lets the hours grow without limit; zero, negative and NaN input all give
// 0. For 3725.9 the total is 3725: 3725 / 3600 is 1, 62 % 60 is 2 and 3725 % 60 is 5, so the text
// is "1 : 02 : 05".
std::string playerRecord::playTime(float seconds) {
  const long long total = seconds > 0.0f ? static_cast<long long>(std::floor(seconds)) : 0;
  char text[48];
  std::snprintf(text, sizeof text, "%lld : %02lld : %02lld", total / 3600, total / 60 % 60, total % 60);
  return text;
}

void playerRecord::start() {
  const engine::Prefs& store = prefs();
  const int experience = store.getInt("userExperience");
  std::string title = store.getString("currentRank");
  int rank = store.getInt("rankIndex");
  // Before the first result there is no stored rank: show the one the experience gives.
  if (title.empty()) {
    rank = std::max(0, rankManager::rankIndexOf(world(), experience));
    title = rankManager::rankTitle(world(), rank);
  }
  show(rankTitleText, title);
  show(experienceText, std::to_string(experience));
  show(moneyText, std::to_string(store.getInt("userMoney")));
  show(unitDestroyedText, std::to_string(store.getInt("totalUnitDestroyed")));
  show(unitLostText, std::to_string(store.getInt("totalUnitLost")));
  show(capturedBaseText, std::to_string(store.getInt("totalCapturedBase")));
  show(lostBaseText, std::to_string(store.getInt("totalLostBase")));
  show(retreatText, std::to_string(store.getInt("totalRetreat")));
  show(playTimeText, playTime(store.getFloat("totalGameplayTime")));
  // The stored index goes unchecked until here; one outside the texture list leaves the emblem as
  // the scene has it.
  if (rankEmblem && rank >= 0 && rank < static_cast<int>(rankTextures.size()))
    if (auto* renderer = rankEmblem->getComponent<engine::Renderer>())
      renderer->material().setMainTexture(rankTextures[static_cast<std::size_t>(rank)]);
}

}  // namespace game
