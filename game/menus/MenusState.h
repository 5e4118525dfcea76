#pragma once
// The menus' values of one world: kept across scene loads, as the menus and the level flow hand them on
// from one scene to the next.
#include "engine/core/World.h"

namespace game {

struct MenusState : engine::WorldState {
  static MenusState& of(engine::World& world) { return world.state<MenusState>(); }

  /// Backup waves still to come in the endless level (endlessManager).
  int remainingWave = 0;
  /// The campaign whose page the level selection shows; chosen on the campaign menu and kept while
  /// levels are played (campaignLevelSelect).
  int shownCampaign = 1;
  /// The music object of this run has been created (musicPlayerAlwaysAlive).
  bool initFirstInstance = false;
  /// Sound on for the campaign battle; mirrored into "soundEnabled" (hudManagaer).
  bool soundEnable = true;
  /// The size of the progress reset's lock table (LockLevel).
  int worlds = 4;
  int levels = 20;
  /// A scene change is coming; set by whoever is about to change scene, cleared when a scene starts
  /// (nowLoading).
  bool canFade = false;
};

}  // namespace game
