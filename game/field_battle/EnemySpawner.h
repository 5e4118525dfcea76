#pragma once
// The enemy's waves: the level's row of the schedule, six enemies a step from the spawn points, forever
// (game time, so the end of the battle freezes it).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "game/field_battle/EnemySpawnData.h"

namespace game {

class EnemySpawner final : public engine::Behaviour {
 public:
  // Level data: the three enemy soldier kinds.
  engine::TemplateRef enemy;
  engine::TemplateRef enemy2;
  engine::TemplateRef enemy3;

  // Copies of the level's row; startEnemyCount grows by extraEnemiesPerWave after every wave.
  int startEnemyCount = 0;
  float spawnWait = 0.0f;
  int waveWait = 0;
  int startWait = 0;
  int extraEnemiesPerWave = 0;
  bool randomSpawnPositions = false;

  /// "Enemies", the parent of every enemy made.
  engine::Handle<engine::GameObject> enemyParent;
  /// The objects tagged "Enemy spawn position", in the tag search's order.
  std::vector<engine::Handle<engine::GameObject>> spawnObjects;
  int currentSpawnPosition = 0;
  EnemySpawnData enemySpawnData;

  void awake() override;
  void start() override;

  /// Copies the current level's row; false (and nothing copied) when the level has none.
  bool SetEnemySpawnPropertiesForCurrentLevel();
  engine::Routine SpawnWaves();

 private:
  void spawnOne(const engine::TemplateRef& kind, const engine::GameObject& point);
};

}  // namespace game
