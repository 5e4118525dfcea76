// Costs of the network layer: decoding and running one command on the server, and the bytes a host
// sends to its client for a large battle's replicated state.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkSystem.h"
#include "engine/net/NetworkTransform.h"
#include "game/network_battle/NetworkCalls.h"
#include "game/network_battle/SoldierSyncVars.h"

namespace {

// A soldier as the battle replicates it: the three values with their setters, and the move order.
class BenchSoldier final : public engine::NetworkBehaviour {
 public:
  game::SoldierSyncVars vars;
  glm::vec3 order{0.0f};
  int orders = 0;

  void CmdGoToClickedPosition(const glm::vec3& position) {
    order = position;
    ++orders;
  }
  void NetworkclickedPosition(const glm::vec3& v) {
    vars.clickedPosition = v;
    setDirtyBit(game::SoldierSyncVars::kClickedPositionBit);
  }
  void NetworkcurrentTargetPosition(const glm::vec3& v) {
    vars.currentTargetPosition = v;
    setDirtyBit(game::SoldierSyncVars::kCurrentTargetPositionBit);
  }
  void NetworkgoingToClickedPos(bool v) {
    vars.goingToClickedPos = v;
    setDirtyBit(game::SoldierSyncVars::kGoingToClickedPosBit);
  }
  void onSerialize(engine::NetWriter& out, bool initialState) override { vars.write(out, syncVarDirtyBits(), initialState); }
  void onDeserialize(engine::NetReader& in, bool initialState) override {
    game::SoldierSyncVars next = vars;
    if (next.read(in, initialState) && !isServer()) vars = next;
  }
};

// Moves every soldier and changes its three values each frame, on the server.
class BattleDriver final : public engine::Behaviour {
 public:
  std::vector<engine::Handle<BenchSoldier>> soldiers;
  void update() override {
    const float t = time().time();
    for (std::size_t i = 0; i < soldiers.size(); ++i) {
      BenchSoldier* s = soldiers[i].get();
      if (!s) continue;
      const float phase = t + static_cast<float>(i) * 0.01f;
      const glm::vec3 at(std::sin(phase) * 20.0f, 0.0f, std::cos(phase) * 20.0f + static_cast<float>(i % 50));
      s->transform().setPosition(at);
      s->transform().setEulerAngles({0.0f, phase * 57.3f, 0.0f});
      s->NetworkclickedPosition(at + glm::vec3(1, 0, 1));
      s->NetworkcurrentTargetPosition(at + glm::vec3(0, 0, 3));
      s->NetworkgoingToClickedPos((static_cast<int>(phase * 10.0f) & 1) != 0);
    }
  }
};

void registerOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TypeRegistry::global().add<BenchSoldier>("BenchSoldier");
  engine::NetClassRegistry::global().addClass("BenchSoldier", 0);
  // The battle's own move order, unless its real class has taken the identifier already.
  if (!engine::NetClassRegistry::global().find(game::msg::CmdGoToClickedPosition.identifier))
    game::registerHandler<BenchSoldier>(game::msg::CmdGoToClickedPosition,
                                        [](engine::NetworkBehaviour& self, engine::NetReader& in) {
                                          if (!game::commandHandlerMayRun(self, game::msg::CmdGoToClickedPosition))
                                            return true;
                                          const glm::vec3 position = in.readVector();
                                          if (!in.finish()) return false;
                                          static_cast<BenchSoldier&>(self).CmdGoToClickedPosition(position);
                                          return true;
                                        });
}

engine::TemplateRef soldierTemplate(bool withTransform) {
  std::vector<std::unique_ptr<engine::GameObject>> nodes;
  nodes.push_back(std::make_unique<engine::GameObject>(nullptr, "Soldier"));
  engine::setTypeName(nodes.front()->addComponent<engine::NetworkIdentity>(), "NetworkIdentity");
  engine::setTypeName(nodes.front()->addComponent<BenchSoldier>(), "BenchSoldier");
  if (withTransform) engine::setTypeName(nodes.front()->addComponent<engine::NetworkTransform>(), "NetworkTransform");
  return std::make_shared<const engine::Template>(withTransform ? "templates/bench/soldier.json"
                                                                : "templates/bench/player.json",
                                                  std::move(nodes));
}

// A host and a client joined over loopback.
struct Match {
  engine::World host, client;
  engine::TemplateRef player = soldierTemplate(false);
  engine::TemplateRef soldier = soldierTemplate(true);
  bool ready = false;
  Match() {
    registerOnce();
    for (engine::World* w : {&host, &client}) {
      auto& net = engine::NetworkSystem::of(*w);
      net.settings().bindAddress = "127.0.0.1";
      net.settings().playerTemplate = player;
      net.registerTemplate(player);
      net.registerTemplate(soldier);
    }
    if (!hostNet().startHost(0) || !clientNet().startClient("127.0.0.1", hostNet().port())) return;
    for (int i = 0; i < 2000 && !ready; ++i) {
      frame();
      ready = clientNet().connected() && hostNet().playerObject(1) != nullptr;
    }
  }
  engine::NetworkSystem& hostNet() { return engine::NetworkSystem::of(host); }
  engine::NetworkSystem& clientNet() { return engine::NetworkSystem::of(client); }
  void frame() {
    host.frame(1.0 / 60.0);
    client.frame(1.0 / 60.0);
  }
};

// One CmdGoToClickedPosition from the joined client: framing, identifier, object, owner check, arguments,
// body.
void BM_NetDecode(benchmark::State& state) {
  Match match;
  if (!match.ready) {
    state.SkipWithError("the client did not join");
    return;
  }
  auto* target = match.hostNet().playerObject(1)->getComponent<BenchSoldier>();
  engine::NetWriter message;
  game::writeMessage(message, game::msg::CmdGoToClickedPosition, target->netId(), {glm::vec3(3, 0, -1)});
  message.patchU16(0, static_cast<std::uint16_t>(message.size()));
  for (auto _ : state) match.hostNet().deliver(1, message.bytes().data(), message.size());
  if (target->orders != static_cast<int>(state.iterations())) state.SkipWithError("the command did not run");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NetDecode);

// 1,000 soldiers whose three replicated values change every frame, with networked transforms, for ten
// seconds of a 60-frame-per-second battle: what the host puts on the wire to its client.
void BM_NetSyncBytes(benchmark::State& state) {
  Match match;
  if (!match.ready) {
    state.SkipWithError("the client did not join");
    return;
  }
  auto& driver = match.host.createObject("driver").addComponent<BattleDriver>();
  for (int i = 0; i < 1000; ++i) {
    auto* s = match.hostNet().spawnTemplate(match.soldier, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    driver.soldiers.emplace_back(s->getComponent<BenchSoldier>());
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
  state.counters["client_copies"] = static_cast<double>(match.client.objectCount());
}
BENCHMARK(BM_NetSyncBytes)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
