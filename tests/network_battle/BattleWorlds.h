#pragma once
// Two programs of the two-player battle in one process: a host world and a client world over loopback
// ENet, each with the match's interface objects, a player template (manager, match logic, a "Camera"
// child, one castle named "0") and a plain soldier template that carries the networked transform.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/network_battle/CharacterManagerMultiplayer.h"
#include "game/network_battle/CharacterMultiplayer.h"
#include "game/network_battle/GameManagerMultiplayer.h"

namespace battle_test {

struct BattleWorlds {
  engine::World host;
  engine::World client;
  engine::TemplateRef player, soldier, killLabel;
  float castleLives = 100.0f;

  BattleWorlds();
  void frame(double dt = 1.0 / 60.0) {
    host.frame(dt);
    client.frame(dt);
  }
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 600);
  void stepFrames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  /// Starts hosting (the host's player appears); false when it could not.
  bool startHost();
  /// Joins the client and waits until both programs see two players.
  bool join();
  bool hostAndJoin() { return startHost() && join(); }

  /// The local (own == true) or the other player's manager as `world` sees it.
  game::CharacterManagerMultiplayer* manager(engine::World& world, bool own);
  game::GameManagerMultiplayer* match(engine::World& world, bool own);
  /// The copy in `world` of the networked object with this id.
  game::CharacterMultiplayer* soldierIn(engine::World& world, std::uint32_t netId);
  /// Spawns a soldier on the host for `side` (1 or 2) the way deployment does, with tags.
  game::CharacterMultiplayer* spawnSoldier(int side, const glm::vec3& at);
  std::string text(engine::World& world, const char* name);
};

}  // namespace battle_test
