// Enemy waves: the schedule table, the saved level it is read for, six enemies a step in kind order, and
// the spawn points they come from.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "FieldWorld.h"
#include "engine/prefs/Prefs.h"
#include "game/field_battle/EnemySpawner.h"

namespace field_test {
namespace {

// Sets up one battle for a saved level: the level text, the spawn points and a spawner with three
// kinds of enemy. Everything is in place before the first frame, so the spawner starts with the
// complete scene, and each test then only moves time forward and looks at who has appeared.
struct WaveRig : FieldRig {
  explicit WaveRig(const char* level, int points = 3) {
    // A null level leaves the key absent, which is a different case from an empty text.
    if (level) world.prefs().setString("VexCurrentLevel", level);
    for (int i = 0; i < points; ++i) {
      engine::GameObject& p = world.createObject("Spawn " + std::to_string(i));
      p.setTag("Enemy spawn position");
      // Three points stand at x -40, 0 and 40, so an enemy's x tells which point it came from.
      p.transform().setPosition({-40.0f + 40.0f * i, 0, 45});
    }
    SoldierSetup setup;
    setup.tag = "Enemy";
    // Without speed the enemies stay where they appeared, and without damage they kill nobody, so
    // counts and positions record the spawning alone.
    setup.speed = 0.0f;
    setup.damage = 0.0f;
    spawner = &world.createObject("Spawner").addComponent<game::EnemySpawner>();
    spawner->enemy = soldierTemplate(setup, "Orc");
    spawner->enemy2 = soldierTemplate(setup, "Troll");
    spawner->enemy3 = soldierTemplate(setup, "Goblin");
  }
  int enemies() { return static_cast<int>(world.findGameObjectsWithTag("Enemy").size()); }
  /// Runs frames of 0.05 s until `t` seconds of game time.
  void until(double t) {
    while (world.time().time() < t - 1e-6) world.frame(0.05);
  }
  game::EnemySpawner* spawner = nullptr;
};

TEST(EnemySpawnData, ThirtyThreeRowsInLevelOrder) {
  const game::EnemySpawnData data;
  ASSERT_EQ(data.enemySpawnList.size(), 33u);
  struct Row {
    int level, count;
    float spawnWait;
    int waveWait, startWait, extra;
  };
  const Row samples[] = {{1, 1, 10, 10, 5, 0}, {3, 3, 9, 10, 2, 0}, {11, 10, 6, 6, 2, 1}, {18, 10, 5, 6, 2, 5},
                         {24, 11, 4, 5, 2, 7}, {30, 13, 3, 3, 2, 9}, {33, 13, 2, 2, 2, 10}};
  for (const Row& r : samples) {
    const game::EnemySpawnProperties& p = data.enemySpawnList[static_cast<std::size_t>(r.level - 1)];
    EXPECT_EQ(p.LevelNumber, r.level);
    EXPECT_EQ(p.StartEnemyCount, r.count) << r.level;
    EXPECT_EQ(p.SpawnWait, r.spawnWait) << r.level;
    EXPECT_EQ(p.WaveWait, r.waveWait) << r.level;
    EXPECT_EQ(p.StartWait, r.startWait) << r.level;
    EXPECT_EQ(p.ExtraEnemiesPerWave, r.extra) << r.level;
  }
  for (std::size_t i = 0; i < data.enemySpawnList.size(); ++i) {
    EXPECT_EQ(data.enemySpawnList[i].LevelNumber, static_cast<int>(i) + 1);
    // The whole table asks for random points, so a test of points taken in turn has to switch the
    // flag off itself.
    EXPECT_TRUE(data.enemySpawnList[i].RandomSpawnPositions);
  }
}

TEST(EnemySpawnData, SavedLevelText) {
  struct Case {
    const char* saved;
    std::optional<int> row;
  };
  // An absent or empty text counts as level 1. Text that is not a plain number, or a number
  // outside 1 to 33, gives no row at all.
  const Case cases[] = {{nullptr, 1}, {"", 1}, {"11", 11}, {"33", 33}, {"34", std::nullopt},
                        {"0", std::nullopt}, {"3a", std::nullopt}, {"-2", std::nullopt}};
  for (const Case& c : cases) {
    auto prefs = engine::Prefs::inMemory();
    if (c.saved) prefs->setString("VexCurrentLevel", c.saved);
    const auto row = game::EnemySpawnData().GetLevelProperties(*prefs);
    SCOPED_TRACE(c.saved ? c.saved : "(absent)");
    // This must stop the test on a difference, since the expected level is read below whenever a
    // row came back.
    ASSERT_EQ(row.has_value(), c.row.has_value());
    if (row) {
      EXPECT_EQ(row->LevelNumber, *c.row);
    }
  }
}

TEST(EnemyWaves, CountsAndTimesOfTheFirstWaves) {
  struct Case {
    const char* level;
    double at;
    int enemies;
  };
  // Level 1: six at 5 s, then six every 20 s. Level 11: 60 over the first wave (a step each 6 s from 2 s),
  // then 66. Level 34 has no row: nobody comes.
  const Case cases[] = {{nullptr, 4.9, 0},  {nullptr, 5.1, 6}, {nullptr, 24.9, 6}, {nullptr, 25.1, 12},
                        {"1", 45.1, 18},    {"11", 2.1, 6},    {"11", 56.1, 60},   {"11", 62.1, 60},
                        {"11", 68.1, 66},   {"33", 2.1, 6},    {"34", 60.0, 0}};
  // A wave lasts its step count times SpawnWait and is followed by WaveWait. For level 11 that is
  // 2 + 10 * 6 = 62 s, then 6 s of waiting, so the count stays at 60 at 62.1 s and grows to 66
  // just after 68 s.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level ? c.level : "(absent)") + " at " + std::to_string(c.at));
    WaveRig rig(c.level);
    rig.until(c.at);
    EXPECT_EQ(rig.enemies(), c.enemies);
  }
}

TEST(EnemyWaves, SixAStepInKindOrderUnderEnemies) {
  WaveRig rig("1");
  rig.until(5.1);
  std::vector<std::string> kinds;
  for (engine::GameObject* e : rig.world.findGameObjectsWithTag("Enemy")) {
    kinds.push_back(e->name());
    EXPECT_EQ(e->transform().parent()->gameObject().name(), "Enemies");
    EXPECT_EQ(across(e->transform().position()), glm::vec2(-40, 45));  // the first step uses point 0
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"Orc", "Troll", "Goblin", "Orc", "Troll", "Goblin"}));
}

TEST(EnemyWaves, GrowthAccumulatesOverWaves) {
  WaveRig rig("11");
  rig.until(2.1);
  EXPECT_EQ(rig.spawner->startEnemyCount, 10);
  // Steps every 6 s from 2 s; the waves of 10 and 11 steps end at 62 and 134 s.
  rig.until(61.0);
  EXPECT_EQ(rig.spawner->startEnemyCount, 10);
  rig.until(63.0);
  // The count grows as soon as a wave's steps are over, before the wait between waves. The second
  // wave starts at 68 s and its 11 steps of 6 s end at 134 s, where the next growth falls.
  EXPECT_EQ(rig.spawner->startEnemyCount, 11);
  rig.until(135.0);
  EXPECT_EQ(rig.spawner->startEnemyCount, 12);
}

TEST(EnemyWaves, SequentialPointsAdvanceOncePerWave) {
  WaveRig rig("2");
  rig.frames();  // the row is copied; this level's points are then taken in turn
  // This has to follow the first frame, which would otherwise copy the row's random setting over
  // it, and come before the first step at 5 s.
  rig.spawner->randomSpawnPositions = false;
  std::vector<int> pointsPerStep;
  std::size_t seen = 0;
  while (rig.world.time().time() < 106.0) {  // steps at 5, 15, 35, 45, 65, 75, 95, 105 s
    rig.frames();
    auto all = rig.world.findGameObjectsWithTag("Enemy");
    // A larger count marks a new step. All six enemies of a step share a point, so looking at the
    // last one is enough.
    if (all.size() > seen) {
      const float x = all.back()->transform().position().x;
      // Turns x back into the point's index: -40 gives 0, 0 gives 1 and 40 gives 2, with the half
      // added to round.
      pointsPerStep.push_back(static_cast<int>((x + 40.0f) / 40.0f + 0.5f));
      seen = all.size();
    }
  }
  // Level 2: two steps a wave.
  EXPECT_EQ(pointsPerStep, (std::vector<int>{0, 0, 1, 1, 2, 2, 0, 0}));
}

TEST(EnemyWaves, RandomPointsUseEverySpawnPoint) {
  struct Case {
    int points;
  };
  for (const Case c : {Case{1}, Case{2}, Case{3}}) {
    SCOPED_TRACE(c.points);
    WaveRig rig("33", c.points);
    rig.until(2.1);
    // Even with random points, the first step comes from point 0.
    EXPECT_EQ(rig.world.findGameObjectsWithTag("Enemy").front()->transform().position().x, -40.0f);
    std::set<float> used;
    // Level 33 has 13 steps, 2 s apart from 2 s on, so the last falls at 26 s and the whole first
    // wave has appeared by 28 s.
    rig.until(2.0 + 13 * 2.0);
    for (engine::GameObject* e : rig.world.findGameObjectsWithTag("Enemy")) used.insert(e->transform().position().x);
    EXPECT_EQ(used.size(), static_cast<std::size_t>(c.points));
  }
}

TEST(EnemyWaves, NoSpawnPointMeansNoEnemies) {
  WaveRig rig("1", 0);
  rig.until(30.0);
  EXPECT_EQ(rig.enemies(), 0);
}

}  // namespace
}  // namespace field_test
