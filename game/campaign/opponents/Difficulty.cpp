/*
 * Keeps the campaign difficulty as one integer in the world's saved settings and converts it to
 * and from its display name.
 */
#include "game/campaign/opponents/Difficulty.h"

#include <algorithm>
#include <cctype>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"

namespace game {

namespace {
constexpr const char* kDifficultyKey = "campaignDifficulty";
}  // namespace

Difficulty difficulty(engine::World& world) {
  const int saved = world.prefs().getInt(kDifficultyKey, static_cast<int>(Difficulty::Normal));
  // A saved number outside 0 to 2, such as 3 or -1, reads as Normal, so the cast yields a named
  // enumerator in every case.
  return saved >= 0 && saved <= 2 ? static_cast<Difficulty>(saved) : Difficulty::Normal;
}

void setDifficulty(engine::World& world, Difficulty chosen) {
  world.prefs().setInt(kDifficultyKey, static_cast<int>(chosen));
}

std::string difficultyName(Difficulty d) {
  switch (d) {
    case Difficulty::Easy: return "Easy";
    case Difficulty::Hard: return "Hard";
    case Difficulty::Normal: break;
  }
  return "Normal";
}

std::optional<Difficulty> difficultyNamed(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // Candidates come from difficultyName in lower case, so "HARD" finds Hard. A new difficulty has
  // to be added to this list too, or its name is not recognised.
  for (Difficulty d : {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard}) {
    std::string candidate = difficultyName(d);
    std::transform(candidate.begin(), candidate.end(), candidate.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (candidate == lower) return d;
  }
  return std::nullopt;
}

}  // namespace game
