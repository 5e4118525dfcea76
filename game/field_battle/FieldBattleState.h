#pragma once
// The class-wide values of the field battle, one copy per world: what the deployment manager, the battle
// flow, the touch controls and the settings menu share with the soldiers.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/core/WorldState.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/field_battle/NearestSearch.h"

namespace game {

struct FieldBattleState : engine::WorldState {
  static FieldBattleState& of(engine::World& world) { return world.state<FieldBattleState>(); }

  // CharacterManager's: the player's gold (set to startGold by every battle start), the last point the
  // selected soldiers were sent to, the marker shown there, and the selection switch (never reset).
  int gold = 0;
  glm::vec3 clickedPos{0.0f};
  engine::Handle<engine::GameObject> target;
  bool selectionMode = false;

  // Manager's: reset by every battle start.
  int enemiesKilled = 0;
  bool gameOver = false;
  bool victory = false;
  engine::Handle<engine::GameObject> StartMenu;
  /// The minimap's box while it is shown, in pointer coordinates (x, y of the bottom left corner, width,
  /// height); zero size while hidden. Taps there are the interface's, not the field's.
  glm::vec4 minimapBox{0.0f};

  // Mobile's switches of the touch layout, kept for the whole run.
  bool camEnabled = true;
  bool deployMode = true;
  bool selectionModeMove = false;
  /// Whether a scene keeps its touch layout ("Mobile"): 1 keep it, 0 take it out, -1 keep it when the
  /// device's main input is touch. The run's choice (--touch-layout), made before the first scene loads.
  int touchLayout = -1;

  // InputManager's: the last tap test's ray, hit and object.
  engine::Ray masterRay;
  engine::RaycastHit masterHitInfo;
  engine::Handle<engine::GameObject> masterObjectTapped;

  // CamController's speeds, set by the settings menu (0 until then).
  float movespeed = 0.0f;
  float zoomSpeed = 0.0f;
  float mouseSensitivity = 0.0f;
  float clampAngle = 0.0f;

  // Settings' menu object, when the scene has one.
  engine::Handle<engine::GameObject> settingsMenu;
  /// Settings the window's renderer cannot honour, each told once per run.
  std::set<std::string, std::less<>> unsupportedSettingsLogged;

  // Search indexes of soldiers and castles by tag, rebuilt once per frame, and again when an object was
  // made within the frame (or the game says it re-tagged or moved one, see noteTaggedObjectMade).
  std::map<std::string, TagGrid, std::less<>> grids;
  std::uint64_t madeVersion = 0;
  /// The literal scan instead of the grids (kept to check the grids against and to measure both).
  bool literalSearch = false;
};

/// A soldier or castle was made, re-tagged or moved within the frame: the search indexes must take it in.
inline void noteTaggedObjectMade(engine::World& world) { ++FieldBattleState::of(world).madeVersion; }

}  // namespace game
