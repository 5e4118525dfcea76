#pragma once
// The player's game speed for campaign battles: 1×, 2× or 3×, kept in the saved settings as "gameSpeed".
// It multiplies the time scale a playing battle runs at; a pause stays a pause.
#include <string>

namespace engine {
class World;
}

namespace game {

constexpr int kMaxGameSpeed = 3;

/// The saved speed; anything but 1, 2 or 3 in the store reads as 1.
int gameSpeed(engine::World& world);
/// Steps 1 → 2 → 3 → 1, saves the new speed and returns it.
int cycleGameSpeed(engine::World& world);
/// The time scale of a playing battle: the saved speed.
void applyGameSpeed(engine::World& world);
/// The button caption of a speed ("2×").
std::string gameSpeedCaption(int speed);

}  // namespace game
