#pragma once
// The class-wide values of the two-player battle, kept per world so that two programs in one process
// (the tests' two worlds) never share them.
#include <cstddef>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/core/WorldState.h"

namespace engine {
class GameObject;
}

namespace game {

struct NetworkBattleState : engine::WorldState {
  static NetworkBattleState& of(engine::World& w) { return w.state<NetworkBattleState>(); }

  // The deployment manager's: the move-order marker and the selection mode.
  engine::Handle<engine::GameObject> target;
  bool selectionMode = false;

  // The match logic's: the connection panel and whether this program's battle has ended.
  engine::Handle<engine::GameObject> connectionPanel;
  bool battleEnded = false;
  // The game is frozen because a player is missing (not yet there, or dropped and awaited).
  bool waitingForPlayer = true;
  // The connection screen was brought back to say why the match stopped before it had a result.
  bool toldWhyStopped = false;

  // Where the kill notices stand: the first one's place (the template's), the step down to the next, and
  // how many were under the kill list when they were last placed.
  glm::vec2 killNoticeOrigin{0.0f};
  float killNoticeStep = 0.0f;
  std::size_t stackedKillNotices = 0;

  // The touch strip's.
  bool camEnabled = true;
  bool deployMode = true;
  bool selectionModeMove = false;

  // What this program saw of the match, for the report lines of a headless run (kept when the player
  // objects go with the connection).
  std::string result = "none";
  std::string duration;
  int killedEnemies = 0;
  int killedAllies = 0;
};

}  // namespace game
