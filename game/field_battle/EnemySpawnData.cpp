/*
 * Builds the wave table once, in the constructor, then finds the row for the level stored in the
 * preferences. The lookup goes by position and does not compare LevelNumber, so the rows must stay
 * in level order without gaps.
 */
#include "game/field_battle/EnemySpawnData.h"

#include <string>

#include "engine/prefs/Prefs.h"
#include "game/menus/DecimalText.h"

namespace game {

EnemySpawnData::EnemySpawnData() {
  // LevelNumber, StartEnemyCount, SpawnWait, WaveWait, StartWait, ExtraEnemiesPerWave.
  static constexpr struct { int level, count; float spawnWait; int waveWait, startWait, extra; } kRows[] = {
      {1, 1, 10, 10, 5, 0},  {2, 2, 10, 10, 5, 0},  {3, 3, 9, 10, 2, 0},   {4, 3, 9, 9, 2, 0},
      {5, 5, 8, 9, 2, 0},    {6, 6, 8, 8, 2, 0},    {7, 7, 7, 8, 2, 0},    {8, 8, 7, 7, 2, 0},
      {9, 9, 6, 7, 2, 0},    {10, 10, 6, 6, 2, 0},  {11, 10, 6, 6, 2, 1},  {12, 10, 6, 6, 2, 1},
      {13, 10, 6, 6, 2, 2},  {14, 10, 6, 6, 2, 3},  {15, 10, 6, 6, 2, 3},  {16, 10, 6, 6, 2, 4},
      {17, 10, 6, 6, 2, 5},  {18, 10, 5, 6, 2, 5},  {19, 10, 5, 5, 2, 5},  {20, 10, 5, 5, 2, 6},
      {21, 10, 5, 5, 2, 6},  {22, 10, 4, 5, 2, 6},  {23, 10, 4, 5, 2, 7},  {24, 11, 4, 5, 2, 7},
      {25, 11, 4, 5, 2, 7},  {26, 11, 4, 4, 2, 7},  {27, 11, 4, 4, 2, 7},  {28, 12, 4, 4, 2, 7},
      {29, 12, 4, 4, 2, 8},  {30, 13, 3, 3, 2, 9},  {31, 13, 3, 3, 2, 10}, {32, 13, 2, 3, 2, 10},
      {33, 13, 2, 2, 2, 10},
  };
  // Every row gets random spawn points. Level 11 starts with 10 steps and adds 1 per wave, so at
  // six enemies a step its first two waves bring 60 and 66.
  for (const auto& r : kRows)
    enemySpawnList.push_back({r.level, r.count, r.spawnWait, r.waveWait, r.startWait, r.extra, true});
}

std::optional<int> EnemySpawnData::GetCurrentLevelFromPrefs(const engine::Prefs& prefs) {
  const std::string stored = prefs.getString("VexCurrentLevel");
  const std::string text = stored.empty() ? std::string("1") : stored;
  return decimalInt(text);
}

std::optional<EnemySpawnProperties> EnemySpawnData::GetLevelProperties(const engine::Prefs& prefs) const {
  const std::optional<int> level = GetCurrentLevelFromPrefs(prefs);
  // Checked before the subtraction: level 1 reads row 0 and level 33 the last row, while 0 or 34
  // yields nothing.
  if (!level || *level < 1 || *level > static_cast<int>(enemySpawnList.size())) return std::nullopt;
  return enemySpawnList[static_cast<std::size_t>(*level - 1)];
}

}  // namespace game
