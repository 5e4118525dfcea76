#pragma once
// The enemy's wave schedule of every field-battle level, and the saved level it is read for.
#include <optional>
#include <vector>

namespace engine {
class Prefs;
}

namespace game {

struct EnemySpawnProperties {
  int LevelNumber = 0;
  /// Spawn steps in the first wave (six enemies a step).
  int StartEnemyCount = 0;
  /// Seconds between two steps of a wave.
  float SpawnWait = 0.0f;
  /// Seconds between the end of a wave and the next.
  int WaveWait = 0;
  /// Seconds before the first wave.
  int StartWait = 0;
  /// Steps added to every following wave.
  int ExtraEnemiesPerWave = 0;
  /// Draw the spawn point after each step (true) or take the next one after each wave (false).
  bool RandomSpawnPositions = true;
};

class EnemySpawnData {
 public:
  EnemySpawnData();

  /// One row per level, level 1 first.
  std::vector<EnemySpawnProperties> enemySpawnList;

  /// "VexCurrentLevel" as a decimal number, an empty text counting as 1; nothing when it is not one.
  static std::optional<int> GetCurrentLevelFromPrefs(const engine::Prefs& prefs);
  /// The row at position current level − 1; nothing outside the table or for an unreadable level.
  std::optional<EnemySpawnProperties> GetLevelProperties(const engine::Prefs& prefs) const;
};

}  // namespace game
