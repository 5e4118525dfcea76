#pragma once
// The six ranks of the player's experience: turns a total into a rank index and title and stores both.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Prefs;
}

namespace game {

class rankManager final : public engine::Component {
 public:
  // Rewritten with the values of the rank table at the start of every updateRankState.
  static int rank_lvl_1_min;
  static int rank_lvl_2_min;
  static int rank_lvl_3_min;
  static int rank_lvl_4_min;
  static int rank_lvl_5_min;
  static std::string rank_lvl_0_lable;
  static std::string rank_lvl_1_lable;
  static std::string rank_lvl_2_lable;
  static std::string rank_lvl_3_lable;
  static std::string rank_lvl_4_lable;
  static std::string rank_lvl_5_lable;

  /// Stores the rank of `exp` under "rankIndex" and "currentRank"; a negative total stores nothing.
  static void updateRankState(engine::Prefs& prefs, int exp);

  /// The rank index 0 to 5 of an experience total, or -1 for a negative one.
  static int rankIndexOf(int exp);
  /// The title of a rank index 0 to 5 (the first title for anything else).
  static const std::string& rankTitle(int rankIndex);

 private:
  static void assignTable();
};

}  // namespace game
