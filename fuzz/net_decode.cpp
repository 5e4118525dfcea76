// What arrives from the network: a datagram for the intercept, or a packet of messages for the decoder
// of a host (as if a joined client sent it) or of a joined client (as if the server sent it). Every
// input is dropped or handled; none may crash or read out of bounds.
//
// The first byte picks the target: 0 the datagram intercept, 1 the host, 2 the client.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/net/DatagramGuard.h"
#include "engine/net/NetBuffer.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkSystem.h"
#include "engine/net/NetworkTransform.h"
#include "game/network_battle/NetworkCalls.h"
#include "game/network_battle/SoldierSyncVars.h"

namespace {

// Takes every message of the battle, reading its arguments the generic way, and the soldier's state.
class FuzzUnit : public engine::NetworkBehaviour {
 public:
  game::SoldierSyncVars vars;
  void onSerialize(engine::NetWriter& out, bool initialState) override { vars.write(out, syncVarDirtyBits(), initialState); }
  void onDeserialize(engine::NetReader& in, bool initialState) override { vars.read(in, initialState); }
};

template <const game::MessageEntry& Entry>
bool handle(engine::NetworkBehaviour& self, engine::NetReader& in) {
  if (Entry.kind == game::MessageKind::Command ? !game::commandHandlerMayRun(self, Entry)
                                              : !game::rpcHandlerMayRun(self, Entry))
    return true;
  return game::readArguments(in, Entry).has_value();
}

template <std::size_t... I>
void registerAll(std::index_sequence<I...>) {
  using namespace game::msg;
  static constexpr const game::MessageEntry* entries[] = {&CmdSpawnUnit, &CmdEnemyUnitKilled, &CmdSpawnExplosion,
                                                       &RpcAddTags, &RpcEnemyUnitKilled, &CmdGoToClickedPosition,
                                                       &RpcSetClosestCastle, &RpcSetCurrentTarget,
                                                       &RpcChangeDestination, &RpcSetAnimation, &RpcResumeAgent,
                                                       &CmdShoot, &RpcAssignArrow, &RpcEndBattle};
  (game::registerHandler<FuzzUnit>(*entries[I], &handle<*entries[I]>), ...);
}

engine::TemplateRef makeTemplate(const char* path) {
  std::vector<std::unique_ptr<engine::GameObject>> nodes;
  nodes.push_back(std::make_unique<engine::GameObject>(nullptr, "Unit"));
  engine::setTypeName(nodes.front()->addComponent<engine::NetworkIdentity>(), "NetworkIdentity");
  engine::setTypeName(nodes.front()->addComponent<FuzzUnit>(), "FuzzUnit");
  engine::setTypeName(nodes.front()->addComponent<engine::NetworkTransform>(), "NetworkTransform");
  return std::make_shared<const engine::Template>(path, std::move(nodes));
}

// A host and a client joined over loopback, remade when the inputs have filled them up.
struct Match {
  engine::World host, client;
  engine::TemplateRef player = makeTemplate("templates/fuzz/player.json");
  engine::TemplateRef soldier = makeTemplate("templates/fuzz/soldier.json");
  bool ready = false;

  Match() {
    for (engine::World* w : {&host, &client}) {
      auto& net = engine::NetworkSystem::of(*w);
      net.settings().bindAddress = "127.0.0.1";
      net.settings().playerTemplate = player;
      net.settings().badMessageLimit = 1 << 30;
      net.registerTemplate(player);
      net.registerTemplate(soldier);
    }
    if (!engine::NetworkSystem::of(host).startHost(0)) return;
    if (!engine::NetworkSystem::of(client).startClient("127.0.0.1", engine::NetworkSystem::of(host).port())) return;
    for (int i = 0; i < 2000 && !ready; ++i) {
      host.frame(1.0 / 60.0);
      client.frame(1.0 / 60.0);
      ready = engine::NetworkSystem::of(client).connected() && client.objectCount() >= 2;
    }
    engine::NetworkSystem::of(host).spawnTemplate(soldier, {1, 0, 1}, glm::quat(1, 0, 0, 0), 1);
    for (int i = 0; i < 20; ++i) {
      host.frame(1.0 / 60.0);
      client.frame(1.0 / 60.0);
    }
  }
};

std::unique_ptr<Match> match;
int inputs = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::setMinimumLevel(engine::log::Level::Off);
  auto& types = engine::TypeRegistry::global();
  types.add<engine::NetworkIdentity>("NetworkIdentity").field("assetId", &engine::NetworkIdentity::assetId);
  types.add<engine::NetworkTransform>("NetworkTransform");
  types.add<FuzzUnit>("FuzzUnit");
  engine::NetClassRegistry::global().addClass("FuzzUnit", 0);
  registerAll(std::make_index_sequence<14>{});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::uint8_t target = data[0] % 3;
  ++data;
  --size;
  if (target == 0) {
    engine::checkDatagram(data, size, engine::DatagramLimits{});
    return 0;
  }
  if (!match || ++inputs % 20000 == 0 || match->client.objectCount() > 256) match = std::make_unique<Match>();
  if (!match->ready) return 0;
  if (target == 1) engine::NetworkSystem::of(match->host).deliver(1, data, size);
  else engine::NetworkSystem::of(match->client).deliver(0, data, size);
  match->host.frame(1.0 / 60.0);
  match->client.frame(1.0 / 60.0);
  if (!engine::NetworkSystem::of(match->client).connected()) match.reset();
  return 0;
}
