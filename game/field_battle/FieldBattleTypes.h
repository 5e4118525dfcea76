#pragma once

namespace game {

/// The field battle's behaviours for level data, and their interface actions.
void registerFieldBattleTypes();

}  // namespace game
