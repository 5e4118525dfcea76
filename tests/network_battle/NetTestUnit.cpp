/*
 * Hooks the test unit into the type registry, the networked classes and the message handlers, then
 * builds templates of it and finds live ones by id. A handler asks whether the message may run on
 * this object, reads its one argument, checks the reader with finish() and only then calls the
 * matching body on the unit. makeUnitTemplate registers before it builds, and the static flag
 * turns repeat calls into no-ops, so tests can make several templates freely.
 */
#include "NetTestUnit.h"

#include "engine/core/TypeRegistry.h"

namespace net_test {

namespace {
// The cast has no run-time check, so it holds only for handlers that are registered for
// NetTestUnit.
template <class F>
bool asUnit(engine::NetworkBehaviour& self, F&& body) {
  body(static_cast<NetTestUnit&>(self));
  return true;
}
}  // namespace

void registerNetTestUnit() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TypeRegistry::global().add<NetTestUnit>("NetTestUnit");
  engine::NetClassRegistry::global().addClass("NetTestUnit", 0);
  // A message that may not run here is dropped with its argument unread and still returns true;
  // false is left for a payload that finish() rejects, so the body is not called with it.
  game::registerHandler<NetTestUnit>(kCmdMove, [](engine::NetworkBehaviour& self, engine::NetReader& in) {
    if (!game::commandHandlerMayRun(self, kCmdMove)) return true;
    const glm::vec3 position = in.readVector();
    if (!in.finish()) return false;
    return asUnit(self, [&](NetTestUnit& u) { u.CmdMove(position); });
  });
  game::registerHandler<NetTestUnit>(kCmdPick, [](engine::NetworkBehaviour& self, engine::NetReader& in) {
    if (!game::commandHandlerMayRun(self, kCmdPick)) return true;
    const int unit = in.readInt();
    if (!in.finish()) return false;
    return asUnit(self, [&](NetTestUnit& u) { u.CmdPick(unit); });
  });
  game::registerHandler<NetTestUnit>(kCmdSay, [](engine::NetworkBehaviour& self, engine::NetReader& in) {
    if (!game::commandHandlerMayRun(self, kCmdSay)) return true;
    const std::string text = in.readString();
    if (!in.finish()) return false;
    return asUnit(self, [&](NetTestUnit& u) { u.CmdSay(text); });
  });
  game::registerHandler<NetTestUnit>(kRpcLabel, [](engine::NetworkBehaviour& self, engine::NetReader& in) {
    if (!game::rpcHandlerMayRun(self, kRpcLabel)) return true;
    const std::string label = in.readString();
    if (!in.finish()) return false;
    return asUnit(self, [&](NetTestUnit& u) { u.RpcLabel(label); });
  });
}

engine::TemplateRef makeUnitTemplate(const std::string& path, const std::function<void(engine::GameObject&)>& extra) {
  registerNetTestUnit();
  std::vector<std::unique_ptr<engine::GameObject>> nodes;
  nodes.push_back(std::make_unique<engine::GameObject>(nullptr, "Unit"));
  auto& root = *nodes.front();
  engine::setTypeName(root.addComponent<engine::NetworkIdentity>(), "NetworkIdentity");
  engine::setTypeName(root.addComponent<NetTestUnit>(), "NetTestUnit");
  // The extra parts go on now, while the root can still be changed: the template is const once
  // made.
  if (extra) extra(root);
  return std::make_shared<const engine::Template>(path, std::move(nodes));
}

NetTestUnit* unitOf(engine::World& world, std::uint32_t netId) {
  auto* net = world.system<engine::NetworkSystem>();
  auto* identity = net ? net->findObject(netId) : nullptr;
  return identity ? identity->gameObject().getComponent<NetTestUnit>() : nullptr;
}

}  // namespace net_test
