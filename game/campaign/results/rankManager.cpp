/*
 * Ranks an experience total against ascending minimums and saves the index and title together.
 * winPlane::savingBlock reads both settings back right after the update.
 */
#include "game/campaign/results/rankManager.h"

#include "engine/prefs/Prefs.h"

namespace game {

int RankState::rankIndexOf(int exp) const {
  if (exp < 0) return -1;
  // A minimum already belongs to the higher rank: 3999 gives 0, 4000 gives 1, and 20000 or more
  // gives 5.
  if (exp < rank_lvl_1_min) return 0;
  if (exp < rank_lvl_2_min) return 1;
  if (exp < rank_lvl_3_min) return 2;
  if (exp < rank_lvl_4_min) return 3;
  if (exp < rank_lvl_5_min) return 4;
  return 5;
}

const std::string& RankState::rankTitle(int rankIndex) const {
  switch (rankIndex) {
    case 1: return rank_lvl_1_lable;
    case 2: return rank_lvl_2_lable;
    case 3: return rank_lvl_3_lable;
    case 4: return rank_lvl_4_lable;
    case 5: return rank_lvl_5_lable;
    default: return rank_lvl_0_lable;
  }
}

void rankManager::updateRankState(engine::World& world, int exp) {
  RankState& table = RankState::of(world);
  table = RankState{};
  const int index = table.rankIndexOf(exp);
  // Returning here leaves the previously stored rank in place.
  if (index < 0) return;
  engine::Prefs& prefs = world.prefs();
  prefs.setInt("rankIndex", index);
  prefs.setString("currentRank", table.rankTitle(index));
}

}  // namespace game
