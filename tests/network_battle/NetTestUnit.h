#pragma once
// A small networked object for the tests: one command that moves it, one that picks from a list, one
// remote call that labels it, and the soldier's replicated values. Two worlds in one process play a
// match with it over loopback ENet.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkSystem.h"
#include "game/network_battle/NetworkCalls.h"
#include "game/network_battle/SoldierSyncVars.h"

namespace net_test {

inline constexpr game::MessageEntry kCmdMove{
    "CmdMove", game::MessageKind::Command, 0x7E570001, "NetTestUnit", {{{"position", game::ArgType::Vector}}}, 1};
inline constexpr game::MessageEntry kCmdPick{
    "CmdPick", game::MessageKind::Command, 0x7E570002, "NetTestUnit", {{{"unit", game::ArgType::Int}}}, 1};
inline constexpr game::MessageEntry kCmdSay{
    "CmdSay", game::MessageKind::Command, 0x7E570004, "NetTestUnit", {{{"text", game::ArgType::String}}}, 1};
inline constexpr game::MessageEntry kRpcLabel{
    "RpcLabel", game::MessageKind::RemoteCall, 0x7E570003, "NetTestUnit", {{{"label", game::ArgType::String}}}, 1};

class NetTestUnit : public engine::NetworkBehaviour {
 public:
  game::SoldierSyncVars vars;
  int moves = 0;
  glm::vec3 lastMove{0.0f};
  std::vector<std::string> picked;
  std::vector<std::string> labels;
  std::vector<std::string> said;
  bool localPlayerNotice = false;
  bool noticeBeforeStart = false;

  void onStartLocalPlayer() override {
    localPlayerNotice = true;
    noticeBeforeStart = !started();
  }

  void CallCmdMove(const glm::vec3& position) {
    if (game::sendCommand(*this, kCmdMove, {position}) == game::SendRoute::RunHere) CmdMove(position);
  }
  void CmdMove(const glm::vec3& position) {
    ++moves;
    lastMove = position;
    NetworkclickedPosition(position);
  }
  void CallCmdPick(int unit) {
    if (game::sendCommand(*this, kCmdPick, {unit}) == game::SendRoute::RunHere) CmdPick(unit);
  }
  void CmdPick(int unit) {
    static const char* const kUnits[] = {"Knight", "Archer", "Giant"};
    if (unit < 0 || unit >= 3) {
      engine::log::warning("CmdPick: no unit " + std::to_string(unit));
      return;
    }
    picked.emplace_back(kUnits[unit]);
  }
  // "stop" ends the match from inside the body, as the end of a battle does.
  void CmdSay(const std::string& text) {
    said.push_back(text);
    if (text == "stop") engine::NetworkSystem::of(world()).stop();
  }
  void CallCmdSay(const std::string& text) {
    if (game::sendCommand(*this, kCmdSay, {text}) == game::SendRoute::RunHere) CmdSay(text);
  }
  void CallRpcLabel(const std::string& label) { game::sendRpc(*this, kRpcLabel, {label}); }
  void RpcLabel(const std::string& label) {
    labels.push_back(label);
    if (label == "stop") engine::NetworkSystem::of(world()).stop();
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
  void onSerialize(engine::NetWriter& out, bool initialState) override {
    vars.write(out, syncVarDirtyBits(), initialState);
  }
  void onDeserialize(engine::NetReader& in, bool initialState) override {
    game::SoldierSyncVars next = vars;
    if (next.read(in, initialState) && !isServer()) vars = next;
  }
};

/// Registers the test class once (component type, networked class, handlers).
void registerNetTestUnit();

/// A template whose root carries a NetworkIdentity and a NetTestUnit (and more, if `extra` adds it).
engine::TemplateRef makeUnitTemplate(const std::string& path,
                                     const std::function<void(engine::GameObject&)>& extra = {});

/// Two worlds, stepped together.
struct Pair {
  engine::World server;
  engine::World client;
  engine::NetworkSystem& serverNet() { return engine::NetworkSystem::of(server); }
  engine::NetworkSystem& clientNet() { return engine::NetworkSystem::of(client); }
  void frame() {
    server.frame(1.0 / 60.0);
    client.frame(1.0 / 60.0);
  }
  /// Steps both until `done` holds or `maxFrames` have run; whether it holds.
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      frame();
    }
    return done();
  }
  void stepFrames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
};

/// The NetTestUnit of the object with this id in `world`, or nullptr.
NetTestUnit* unitOf(engine::World& world, std::uint32_t netId);

}  // namespace net_test
