#pragma once
// The six ranks of the player's experience: turns a total into a rank index and title and stores both.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace game {

/// The world's rank table; rewritten with the values of the table at the start of every updateRankState.
struct RankState : engine::WorldState {
  static RankState& of(engine::World& world) { return world.state<RankState>(); }

  int rank_lvl_1_min = 4000;
  int rank_lvl_2_min = 8000;
  int rank_lvl_3_min = 12000;
  int rank_lvl_4_min = 16000;
  int rank_lvl_5_min = 20000;
  std::string rank_lvl_0_lable = "Soldier [lvl 0]";
  std::string rank_lvl_1_lable = "Private [lvl 1]";
  std::string rank_lvl_2_lable = "Lieutenant [lvl 2]";
  std::string rank_lvl_3_lable = "Captain [lvl 3]";
  std::string rank_lvl_4_lable = "Colonel [lvl 4]";
  std::string rank_lvl_5_lable = "General [lvl 5]";

  /// The rank index 0 to 5 of an experience total, or -1 for a negative one.
  int rankIndexOf(int exp) const;
  /// The title of a rank index 0 to 5 (the first title for anything else).
  const std::string& rankTitle(int rankIndex) const;
};

class rankManager final : public engine::Component {
 public:
  /// Stores the rank of `exp` under "rankIndex" and "currentRank" in the world's saved settings; a
  /// negative total stores nothing.
  static void updateRankState(engine::World& world, int exp);

  /// The rank index 0 to 5 of an experience total, or -1 for a negative one.
  static int rankIndexOf(engine::World& world, int exp) { return RankState::of(world).rankIndexOf(exp); }
  /// The title of a rank index 0 to 5 (the first title for anything else).
  static const std::string& rankTitle(engine::World& world, int rankIndex) {
    return RankState::of(world).rankTitle(rankIndex);
  }
};

}  // namespace game
