#pragma once
// Registration of the menus, the HUD, the level locks and the music for level data, with their interface
// calls, the menu autoplayer and the end-of-run report lines of the saved progress.

namespace game {

void registerMenusTypes();

}  // namespace game
