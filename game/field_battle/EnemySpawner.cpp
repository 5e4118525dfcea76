/*
 * Runs the enemy's waves for one level. Waking gathers the parent object and the tagged spawn
 * points, and starting copies the level's schedule row and launches the wave routine. That routine
 * then runs on its own waits, sharing currentSpawnPosition and startEnemyCount with the state
 * hash. It ends only when the current spawn point is missing.
 */
#include "game/field_battle/EnemySpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StateHash.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/field_battle/FieldBattleState.h"

namespace game {

void EnemySpawner::awake() {
  enemyParent = &world().createObject("Enemies");
  spawnObjects.clear();
  for (engine::GameObject* point : world().findGameObjectsWithTag("Enemy spawn position")) spawnObjects.emplace_back(point);
  enemySpawnData = EnemySpawnData();
  world().addStateHashSource(*this, [this](engine::StateHasher& h) {
    h.add(startEnemyCount);
    h.add(currentSpawnPosition);
  });
}

void EnemySpawner::start() {
  const bool found = SetEnemySpawnPropertiesForCurrentLevel();
  currentSpawnPosition = 0;
  if (!found) {
    engine::log::debug("EnemySpawner: no wave schedule for level \"" + prefs().getString("VexCurrentLevel") +
                       "\"; no enemies come");
    return;
  }
  SpawnWaves();
}

bool EnemySpawner::SetEnemySpawnPropertiesForCurrentLevel() {
  // The row is optional. Without one the fields keep their earlier values, and start() never
  // launches the waves.
  const std::optional<EnemySpawnProperties> row = enemySpawnData.GetLevelProperties(prefs());
  if (!row) return false;
  startEnemyCount = row->StartEnemyCount;
  spawnWait = row->SpawnWait;
  waveWait = row->WaveWait;
  startWait = row->StartWait;
  extraEnemiesPerWave = row->ExtraEnemiesPerWave;
  randomSpawnPositions = row->RandomSpawnPositions;
  return true;
}

void EnemySpawner::spawnOne(const engine::TemplateRef& kind, const engine::GameObject& point) {
  if (!kind) return;
  const engine::Transform& at = point.transform();
  world().instantiate(*kind, at.position(), at.rotation(), enemyParent ? &enemyParent->transform() : nullptr);
  // The search grids are rebuilt once a frame, so this bump lets soldiers find the new enemy
  // within the same frame.
  noteTaggedObjectMade(world());
}

engine::Routine EnemySpawner::SpawnWaves() {
  co_await engine::waitSeconds(startWait);
  for (;;) {
    for (int i = 0; i < startEnemyCount; ++i) {
      const int count = static_cast<int>(spawnObjects.size());
      // Checked again at every step because a handle may have gone empty during a wait. An empty
      // list stops here too, so the draw below never sees a count of 0.
      if (currentSpawnPosition < 0 || currentSpawnPosition >= count || !spawnObjects[currentSpawnPosition]) {
        engine::log::debug("EnemySpawner: no spawn point " + std::to_string(currentSpawnPosition) + " of " +
                           std::to_string(count) + "; the waves stop");
        co_return;
      }
      const engine::GameObject& point = *spawnObjects[currentSpawnPosition];
      for (const engine::TemplateRef* kind : {&enemy, &enemy2, &enemy3, &enemy, &enemy2, &enemy3})
        spawnOne(*kind, point);
      // Every spawn point can be drawn, the last one too.
      if (randomSpawnPositions) currentSpawnPosition = random().range(0, count - 1);
      co_await engine::waitSeconds(spawnWait);
    }
    if (!randomSpawnPositions) {
      const int count = static_cast<int>(spawnObjects.size());
      // Without random draws a whole wave shares one point, and the index moves on only between
      // waves: with 4 points, 3 becomes (3 + 1) % 4 = 0.
      currentSpawnPosition = count > 0 ? (currentSpawnPosition + 1) % count : 0;
    }
    startEnemyCount += extraEnemiesPerWave;
    co_await engine::waitSeconds(waveWait);
  }
}

}  // namespace game
