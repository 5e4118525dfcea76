#pragma once
// The campaign's difficulty, chosen in the campaign menu and kept in the saved settings as
// "campaignDifficulty" (0 Easy, 1 Normal, 2 Hard). Normal plays the commanders exactly as the levels set
// them; Easy and Hard take the commanders' timings and attack sizes from each level's own data.
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace game {

enum class Difficulty { Easy = 0, Normal = 1, Hard = 2 };

/// The saved difficulty; a missing or unknown value reads as Normal.
Difficulty difficulty(engine::World& world);
void setDifficulty(engine::World& world, Difficulty chosen);
/// "Easy", "Normal", "Hard".
std::string difficultyName(Difficulty d);
/// The difficulty named (any letter case), or none.
std::optional<Difficulty> difficultyNamed(std::string_view name);

}  // namespace game
