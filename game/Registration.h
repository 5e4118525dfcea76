#pragma once
// Registers every component type of the game with the engine's type registry, so level data can name them.

namespace game {

/// Safe to call more than once.
void registerGameTypes();

}  // namespace game
