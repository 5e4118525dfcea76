// Costs of the network layer on the two-player battle's own level data ("Multiplayer demo", its
// networked soldier templates): decoding and running one move order on the server, and the bytes a host
// sends its client while a large battle's soldiers fight.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkSystem.h"
#include "game/Registration.h"
#include "game/field_battle/Castle.h"
#include "game/field_battle/FieldBattleState.h"
#include "game/network_battle/CharacterManagerMultiplayer.h"
#include "game/network_battle/CharacterMultiplayer.h"
#include "game/network_battle/GameManagerMultiplayer.h"
#include "game/network_battle/NetworkCalls.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// "Multiplayer demo" in a host world and a client world joined over loopback, both players present.
struct Match {
  engine::World host, client;
  bool ready = false;
  Match() {
    game::registerGameTypes();
    for (engine::World* w : {&host, &client}) {
      game::FieldBattleState::of(*w).touchLayout = 0;
      w->scenes().loadBuildList();
      w->scenes().loadNow("Multiplayer demo");
      manager(*w).networkPort = 0;
      manager(*w).serverBindAddress = "127.0.0.1";
    }
    frame();
    if (!manager(host).startHost()) return;
    manager(client).networkPort = hostNet().port();
    if (!manager(client).startClient()) return;
    for (int i = 0; i < 2000 && !ready; ++i) {
      frame();
      ready = game::matchPlayerCount(host) == 2 && game::matchPlayerCount(client) == 2;
    }
    // Past the connection panel's fade: the match runs.
    for (int i = 0; i < 120; ++i) frame();
  }
  static engine::NetworkManager& manager(engine::World& w) { return *w.findObjectOfType<engine::NetworkManager>(); }
  engine::NetworkSystem& hostNet() { return engine::NetworkSystem::of(host); }
  void frame() {
    host.frame(kFrame);
    client.frame(kFrame);
  }
  // The host's copy of a player's deployment manager (side 1: the host's own).
  game::CharacterManagerMultiplayer* side(int player) {
    for (auto* m : host.findObjectsOfType<game::CharacterManagerMultiplayer>())
      if (m->isLocalPlayer() == (player == 1)) return m;
    return nullptr;
  }
  // A soldier of the scene's `kind`-th unit, made on the server for `player` and tagged as deployment does.
  game::CharacterMultiplayer* deploy(int player, std::size_t kind, const glm::vec3& at) {
    game::CharacterManagerMultiplayer* m = side(player);
    if (!m || m->troops.empty()) return nullptr;
    const engine::TemplateRef& soldier = m->troops[kind % m->troops.size()].deployableTroops;
    engine::GameObject* object = hostNet().spawnTemplate(soldier, at, glm::quat(1, 0, 0, 0), player == 1 ? 0 : 1);
    if (!object) return nullptr;
    if (player == 1)
      m->CallRpcAddTags(game::refOf(object), "Player 1 unit", "Player 2 unit", "Player 2 castle", engine::Color(1, 0, 0, 1));
    else
      m->CallRpcAddTags(game::refOf(object), "Player 2 unit", "Player 1 unit", "Player 1 castle", engine::Color(0, 0, 1, 1));
    return object->getComponent<game::CharacterMultiplayer>();
  }
};

// One CmdGoToClickedPosition from the joined client for a soldier it owns: framing, identifier, object,
// owner check, arguments, and the move order itself (replicated values, the remote call to every program).
// Every 1,024 orders a frame (untimed) sends what they queued.
void BM_NetDecode(benchmark::State& state) {
  Match match;
  if (!match.ready) {
    state.SkipWithError("the client did not join");
    return;
  }
  game::CharacterMultiplayer* soldier = match.deploy(2, 0, {12, 0, 4});
  if (!soldier) {
    state.SkipWithError("no soldier template in the scene");
    return;
  }
  for (int i = 0; i < 30; ++i) match.frame();
  const glm::vec3 order(9, 0, -6);
  engine::NetWriter message;
  game::writeMessage(message, game::msg::CmdGoToClickedPosition, soldier->netId(), {order});
  message.patchU16(0, static_cast<std::uint16_t>(message.size()));
  std::int64_t sinceFrame = 0;
  for (auto _ : state) {
    match.hostNet().deliver(1, message.bytes().data(), message.size());
    if (++sinceFrame == 1024) {
      state.PauseTiming();
      match.frame();
      sinceFrame = 0;
      state.ResumeTiming();
    }
  }
  if (!soldier->sync.goingToClickedPos || soldier->sync.clickedPosition != order || soldier->destination != 3)
    state.SkipWithError("the move order did not run");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NetDecode);

// 1,000 soldiers of the scene's four kinds, 500 a side, fighting in the middle of the field (nobody dies,
// no castle falls), for ten seconds of a 60-frame-per-second battle: what the host puts on the wire to its
// client, within the scene's budget for replicated state.
void BM_NetSyncBytes(benchmark::State& state) {
  Match match;
  if (!match.ready) {
    state.SkipWithError("the client did not join");
    return;
  }
  for (engine::World* w : {&match.host, &match.client})
    for (auto* castle : w->findObjectsOfType<game::Castle>()) castle->lives = 1e9f;
  int made = 0;
  for (int i = 0; i < 1000; ++i) {
    const int player = i % 2 ? 2 : 1;
    const float x = (player == 1 ? -1.0f : 1.0f) * (4.0f + static_cast<float>((i / 2) % 20) * 1.2f);
    const float z = -24.0f + static_cast<float>((i / 40) % 25) * 2.0f;
    if (auto* s = match.deploy(player, static_cast<std::size_t>(i / 2), {x, 0.0f, z})) {
      s->lives = 1e9f;  // on the server, where deaths are decided
      ++made;
    }
  }
  if (made != 1000) {
    state.SkipWithError("the soldiers could not be made");
    return;
  }
  for (int i = 0; i < 120; ++i) match.frame();  // the spawns are through
  double bytes = 0.0, seconds = 0.0, updates = 0.0;
  for (auto _ : state) {
    const std::uint64_t before = match.hostNet().bytesSent();
    const std::uint64_t syncsBefore = match.hostNet().messagesSent(8);
    for (int i = 0; i < 600; ++i) match.frame();
    bytes += static_cast<double>(match.hostNet().bytesSent() - before);
    updates += static_cast<double>(match.hostNet().messagesSent(8) - syncsBefore);
    seconds += 10.0;
  }
  state.counters["wire_bytes_per_second"] = bytes / seconds;
  // How often each soldier's copy hears of it, within that budget.
  state.counters["updates_per_soldier_per_second"] = updates / seconds / 1000.0;
  state.counters["client_soldiers"] =
      static_cast<double>(match.client.findObjectsOfType<game::CharacterMultiplayer>().size());
}
BENCHMARK(BM_NetSyncBytes)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
