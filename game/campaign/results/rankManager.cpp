#include "game/campaign/results/rankManager.h"

#include "engine/prefs/Prefs.h"

namespace game {

int rankManager::rank_lvl_1_min = 4000;
int rankManager::rank_lvl_2_min = 8000;
int rankManager::rank_lvl_3_min = 12000;
int rankManager::rank_lvl_4_min = 16000;
int rankManager::rank_lvl_5_min = 20000;
std::string rankManager::rank_lvl_0_lable = "Soldier [lvl 0]";
std::string rankManager::rank_lvl_1_lable = "Private [lvl 1]";
std::string rankManager::rank_lvl_2_lable = "Lieutenant [lvl 2]";
std::string rankManager::rank_lvl_3_lable = "Captain [lvl 3]";
std::string rankManager::rank_lvl_4_lable = "Colonel [lvl 4]";
std::string rankManager::rank_lvl_5_lable = "General [lvl 5]";

void rankManager::assignTable() {
  rank_lvl_1_min = 4000;
  rank_lvl_2_min = 8000;
  rank_lvl_3_min = 12000;
  rank_lvl_4_min = 16000;
  rank_lvl_5_min = 20000;
  rank_lvl_0_lable = "Soldier [lvl 0]";
  rank_lvl_1_lable = "Private [lvl 1]";
  rank_lvl_2_lable = "Lieutenant [lvl 2]";
  rank_lvl_3_lable = "Captain [lvl 3]";
  rank_lvl_4_lable = "Colonel [lvl 4]";
  rank_lvl_5_lable = "General [lvl 5]";
}

int rankManager::rankIndexOf(int exp) {
  if (exp < 0) return -1;
  if (exp < rank_lvl_1_min) return 0;
  if (exp < rank_lvl_2_min) return 1;
  if (exp < rank_lvl_3_min) return 2;
  if (exp < rank_lvl_4_min) return 3;
  if (exp < rank_lvl_5_min) return 4;
  return 5;
}

const std::string& rankManager::rankTitle(int rankIndex) {
  switch (rankIndex) {
    case 1: return rank_lvl_1_lable;
    case 2: return rank_lvl_2_lable;
    case 3: return rank_lvl_3_lable;
    case 4: return rank_lvl_4_lable;
    case 5: return rank_lvl_5_lable;
    default: return rank_lvl_0_lable;
  }
}

void rankManager::updateRankState(engine::Prefs& prefs, int exp) {
  assignTable();
  const int index = rankIndexOf(exp);
  if (index < 0) return;
  prefs.setInt("rankIndex", index);
  prefs.setString("currentRank", rankTitle(index));
}

}  // namespace game
