#pragma once
namespace game {
/// The networked classes of the two-player battle: their names for the compatibility check.
void registerNetworkBattleTypes();
}  // namespace game
