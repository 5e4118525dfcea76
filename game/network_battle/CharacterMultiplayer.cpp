/*
 * Runs one soldier of the network battle. Each copy acts on the number in destination: it walks,
 * turns, animates and takes lives from its opponent. The server's copy also chooses that number,
 * along with the target and the castle, and sends its decisions through the CallRpc senders; the
 * Rpc bodies store them and the next update acts on them. The clicked position, the target
 * position and the order flag travel as sync variables with dirty bits instead. A player's order
 * goes the other way, from the click to the server. Lives are counted down on each copy, but the
 * server's count decides death.
 */
#include "game/network_battle/CharacterMultiplayer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/StateHash.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/net/NetworkSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "game/field_battle/Castle.h"
#include "game/field_battle/FieldInput.h"
#include "game/network_battle/ArcherMultiplayer.h"
#include "game/network_battle/CharacterManagerMultiplayer.h"
#include "game/network_battle/NetHandlers.h"
#include "game/network_battle/NetworkBattleState.h"

namespace game {

namespace {
// Gives look-at points the soldier's own height, so that it turns about the vertical and does not
// tilt toward a higher or lower target.
glm::vec3 atHeight(const glm::vec3& p, float y) { return glm::vec3(p.x, y, p.z); }
}  // namespace

void CharacterMultiplayer::awake() {
  // Lives and position enter the hash rounded, while the destination and the order flag must match
  // exactly.
  world().addStateHashSource(*this, [this](engine::StateHasher& h) {
    h.addRounded(lives);
    h.addRounded(transform().position());
    h.add(destination);
    h.add(sync.goingToClickedPos);
  });
}

void CharacterMultiplayer::start() {
  animator = gameObject().getComponentInChildren<engine::Animator>();
  selected = false;
  sync.goingToClickedPos = false;
  agent = gameObject().getComponent<FieldAgent>();
  if (engine::Transform* h = transform().find("Health")) {
    health = &h->gameObject();
    if (engine::Transform* bar = h->find("Healthbar")) {
      healthbar = &bar->gameObject();
      healthSlider_ = bar->gameObject().getComponent<engine::Slider>();
    }
  }
  if (engine::Transform* marker = transform().find("selected object")) {
    selectedObject = &marker->gameObject();
    selectedObject->setActive(false);
  }
  // When catch-up data came before start, fullLives_ holds the full value and lives may already be
  // reduced. A soldier at 40 of 100 then gets a bar maximum of 100; using lives would show it
  // unhurt.
  if (healthSlider_) healthSlider_->maxValue = fullLives_ > 0.0f ? fullLives_ : lives;
  // Must be read before any order is carried out, because an archer's order lowers the agent's
  // value and RpcResumeAgent restores it from here.
  if (agent) defaultStoppingDistance = agent->stoppingDistance;
}

float CharacterMultiplayer::stoppingDistance() const { return agent ? agent->stoppingDistance : 0.0f; }

void CharacterMultiplayer::setAnimationFlag(const std::string& name, bool state) {
  // The flag is recorded even without an animator or a matching parameter, since the server's
  // rules read attacking_ and not the animator.
  if (name == "Attacking") attacking_ = state;
  if (engine::Animator* a = animator.get())
    if (a->hasParameter(name)) a->setBool(name, state);
}

void CharacterMultiplayer::update() {
  engine::World& w = world();
  engine::Transform& self = transform();
  const glm::vec3 position = self.position();
  const float dt = time().deltaTime();

  if (health) {
    // The camera is cached and looked up again only when it is gone or disabled. The bar then
    // looks at the camera's mirror image through the soldier: with the soldier at the origin and
    // the camera at (0, 10, -10), that point is (0, -10, 10).
    if (!camera_ || !camera_->enabled()) camera_ = engine::Camera::main(w);
    if (engine::Camera* camera = camera_.get())
      health->transform().lookAt(2.0f * position - camera->transform().position());
  }
  if (healthSlider_) healthSlider_->setValue(lives);
  if (selectedObject) selectedObject->setActive(selected);

  FieldAgent* walker = agent.get();
  // Values of destination: 1 fights the current target, 2 walks to the castle, 3 walks to the
  // clicked position, 4 attacks the castle. Any other value, such as 0, does nothing here.
  switch (destination) {
    case 1: {
      engine::GameObject* target = currentTarget.get();
      if (!target || sync.goingToClickedPos) break;
      // Walking and the range test use the position synced from the server; only the turn below
      // uses the target's local transform.
      if (walker) walker->setDestination(sync.currentTargetPosition);
      if (glm::distance(sync.currentTargetPosition, position) <= stoppingDistance()) {
        self.lookAt(atHeight(target->transform().position(), position.y));
        setAnimationFlag("Attacking", true);
        // Damage is per second, so 10 damage over a 0.02 s frame takes 0.2 lives. Each copy
        // subtracts this for itself and no message carries it.
        if (auto* opponent = target->getComponent<CharacterMultiplayer>()) opponent->lives -= dt * damage;
      }
      break;
    }
    case 4: {
      Castle* goal = castle.get();
      if (!goal) break;
      if (glm::distance(position, castleAttackPosition) <= castleStoppingDistance + goal->size) {
        if (walker) walker->setIsStopped(true);
        setAnimationFlag("Attacking", true);
      }
      self.lookAt(atHeight(goal->transform().position(), position.y));
      goal->lives -= dt * damage;
      break;
    }
    case 3:
      if (walker) walker->setDestination(sync.clickedPosition);
      setAnimationFlag("Attacking", false);
      break;
    case 2:
      if (walker) {
        walker->setDestination(castleAttackPosition);
        // Undoes the stop made while attacking the castle; without it the agent would keep its new
        // destination but stand still.
        walker->setIsStopped(false);
      }
      setAnimationFlag("Attacking", false);
      break;
    default: break;
  }

  checkForClickedPosition();
  // Runs after the click check, so an order given on the server is already in sync when the rules
  // are applied. A soldier awaiting removal skips them, and with them the kill report.
  if (isServer() && !gameObject().removalPending()) serverUpdate();
}

void CharacterMultiplayer::serverUpdate() {
  engine::World& w = world();
  // Read once, so every distance below is measured from the same point.
  const glm::vec3 position = transform().position();

  // Target search: an announcement whenever a closer one turns up while there is no target; the last wins.
  // (The host's own copy takes each announcement at once; the walk goes on as if none had arrived yet.)
  const bool hadTarget = static_cast<bool>(currentTarget);
  // With no target and candidates at distances 9, 12 and 5, announcements go out for 9 and then 5.
  float closest = std::numeric_limits<float>::infinity();
  for (engine::GameObject* candidate : w.findGameObjectsWithTag(attackTag)) {
    const float d = glm::distance(position, candidate->transform().position());
    if (d < closest) {
      closest = d;
      if (!hadTarget) CallRpcSetCurrentTarget(refOf(candidate));
    }
  }
  if (engine::GameObject* target = currentTarget.get()) NetworkcurrentTargetPosition(target->transform().position());

  if (!castle) {
    engine::GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (engine::GameObject* candidate : w.findGameObjectsWithTag(attackCastleTag)) {
      const float d = glm::distance(position, candidate->transform().position());
      if (d < best) {
        best = d;
        nearest = candidate;
      }
    }
    if (nearest) {
      castle = nearest->getComponent<Castle>();
      const std::string& name = nearest->name();
      int id = 0;
      // The whole name has to be a number, because clients find the castle by it: "12" gives 12,
      // while "12b" stops before the end and is refused.
      const auto parsed = std::from_chars(name.data(), name.data() + name.size(), id);
      if (parsed.ec != std::errc() || parsed.ptr != name.data() + name.size()) {
        engine::log::warning("Castle \"" + name + "\" is not named with a decimal number; soldier " +
                             std::to_string(netId()) + " cannot announce it");
        return;
      }
      CallRpcSetClosestCastle(nearest->transform().position(), id);
    }
  }

  FieldAgent* walker = agent.get();
  engine::GameObject* target = currentTarget.get();
  // A clicked order comes before fighting and the castle. It ends only once the soldier stands
  // still, and either it is near the point or selection mode is off. With a stopping distance of
  // 2, near means closer than 3. Having no agent counts as standing.
  if (sync.goingToClickedPos) {
    const bool arrived = glm::distance(position, sync.clickedPosition) < stoppingDistance() + 1.0f;
    const bool standing = !walker || walker->velocity() == glm::vec3(0.0f);
    if ((arrived || !NetworkBattleState::of(w).selectionMode) && standing) CallRpcResumeAgent();
  } else if (target && glm::distance(position, target->transform().position()) < minAttackDistance) {
    // A soldier already attacking the castle is not drawn away by a nearby enemy. Only when
    // castleRule finds it out of range does it go back to 2, and a later frame may then pick the
    // enemy.
    if (destination == 4) {
      castleRule();
    } else if (destination != 1) {
      CallRpcChangeDestination(1);
    }
    // The target is near enough to chase but not to hit, so the attack animation ends while the
    // soldier closes in.
    if (glm::distance(position, target->transform().position()) > stoppingDistance() && attacking_)
      CallRpcSetAnimation("Attacking", false);
  } else {
    castleRule();
  }

  // Death comes below one life, not at zero: 0.5 left is already dead. The tag and unit type are
  // reported before the object is destroyed.
  if (lives < 1.0f) {
    auto& net = engine::NetworkSystem::of(w);
    if (dieParticles)
      net.spawnTemplate(dieParticles, position + glm::vec3(0.0f, 2.0f, 0.0f), transform().rotation());
    for (CharacterManagerMultiplayer* manager : w.findObjectsOfType<CharacterManagerMultiplayer>()) {
      engine::Transform* cam = manager->transform().find("Camera");
      if (cam && cam->gameObject().activeInHierarchy()) manager->enemyUnitKilled(gameObject().tag(), unitType);
    }
    w.destroy(gameObject());
  }
}

// Chooses between attacking the castle (4) and walking to it (2), also when there is no castle.
// With castleStoppingDistance 3 and size 4, the attack starts at 7 or less. It runs on many server
// frames, so it sends only when the value changes.
void CharacterMultiplayer::castleRule() {
  Castle* goal = castle.get();
  if (goal && glm::distance(transform().position(), goal->transform().position()) <=
                  castleStoppingDistance + goal->size) {
    if (destination != 4) CallRpcChangeDestination(4);
  } else if (destination != 2) {
    CallRpcChangeDestination(2);
  }
}

// Turns a press into a move order for a selected soldier. An object named "Mobile multiplayer" in
// the world selects touch rules, where the move mode must also be on; otherwise mouse button 1
// orders. A ray that misses the battle ground gives no order.
void CharacterMultiplayer::checkForClickedPosition() {
  if (!selected) return;
  engine::World& w = world();
  const engine::Input& in = input();
  const bool mobile = w.find("Mobile multiplayer") != nullptr;
  NetworkBattleState& state = NetworkBattleState::of(w);
  const bool desktopOrder = in.getMouseButtonDown(1) && !mobile;
  const bool touchOrder = primaryPressedThisFrame(in) && mobile && state.selectionModeMove;
  if (!desktopOrder && !touchOrder) return;
  engine::RaycastHit hit;
  if (!rayFromPointer(w, hit) || !hit.gameObject()->compareTag("Battle ground")) return;
  if (engine::GameObject* marker = state.target.get()) {
    marker->transform().setPosition(hit.point);
    marker->setActive(true);
  }
  if (isServer())
    goToClickedPosition(hit.point);
  else
    CallCmdGoToClickedPosition(hit.point);
}

// The flag is set first, so the server's rules leave the soldier to its order until RpcResumeAgent
// clears it.
void CharacterMultiplayer::goToClickedPosition(const glm::vec3& position) {
  NetworkgoingToClickedPos(true);
  NetworkclickedPosition(position);
  CallRpcChangeDestination(3);
  // Archers walk closer to the clicked point than their usual stopping distance might allow; the
  // default returns when the order ends.
  if (agent && gameObject().getComponent<ArcherMultiplayer>()) agent->stoppingDistance = 2.0f;
  if (attacking_) CallRpcSetAnimation("Attacking", false);
}

void CharacterMultiplayer::RpcSetCurrentTarget(NetObjectRef netID) {
  // A reference that finds no object here leaves the previous target in place.
  if (engine::GameObject* object = objectOf(world(), netID)) currentTarget = object;
}

// The castle is sent as a number because each copy finds its own object by tag and name. The
// soldier's tag must be set by then: with neither player's tag, only the attack position is
// stored.
void CharacterMultiplayer::RpcSetClosestCastle(const glm::vec3& attackPosition, int castleId) {
  castleAttackPosition = attackPosition;
  std::string tag;
  if (gameObject().compareTag("Player 1 unit"))
    tag = "Player 2 castle";
  else if (gameObject().compareTag("Player 2 unit"))
    tag = "Player 1 castle";
  else
    return;
  const std::string name = std::to_string(castleId);
  for (engine::GameObject* candidate : world().findGameObjectsWithTag(tag))
    if (candidate->name() == name)
      if (Castle* c = candidate->getComponent<Castle>()) castle = c;
}

void CharacterMultiplayer::RpcChangeDestination(int newDestination) {
  // Zero keeps the current destination but still releases a stopped agent.
  if (newDestination != 0) destination = newDestination;
  if (agent) agent->setIsStopped(false);
}

void CharacterMultiplayer::RpcSetAnimation(const std::string& animation, bool state) {
  if (!animation.empty()) setAnimationFlag(animation, state);
}

// Ends a clicked order without touching destination, which stays 3 until the server's rules send
// another value. The server uses the setter so that the cleared flag is also marked for syncing.
void CharacterMultiplayer::RpcResumeAgent() {
  if (isServer()) NetworkgoingToClickedPos(false);
  else sync.goingToClickedPos = false;
  if (agent) {
    agent->stoppingDistance = defaultStoppingDistance;
    agent->setIsStopped(false);
  }
}

void CharacterMultiplayer::NetworkclickedPosition(const glm::vec3& v) {
  sync.clickedPosition = v;
  setDirtyBit(SoldierSyncVars::kClickedPositionBit);
}
void CharacterMultiplayer::NetworkcurrentTargetPosition(const glm::vec3& v) {
  // Called on every server frame that has a target, so an unmoved target must not mark the
  // variable dirty again.
  if (sync.currentTargetPosition == v) return;
  sync.currentTargetPosition = v;
  setDirtyBit(SoldierSyncVars::kCurrentTargetPositionBit);
}
void CharacterMultiplayer::NetworkgoingToClickedPos(bool v) {
  sync.goingToClickedPos = v;
  setDirtyBit(SoldierSyncVars::kGoingToClickedPosBit);
}

void CharacterMultiplayer::onSerialize(engine::NetWriter& out, bool initialState) {
  sync.write(out, syncVarDirtyBits(), initialState);
}
void CharacterMultiplayer::onDeserialize(engine::NetReader& in, bool initialState) {
  // Reads into a copy, so a failed read leaves sync as it was. The server reads the data too,
  // which moves the reader on, but keeps its own values.
  SoldierSyncVars next = sync;
  if (next.read(in, initialState) && !isServer()) sync = next;
}

void CharacterMultiplayer::onSerializeCatchUp(engine::NetWriter& out) {
  out.writeFloat(lives);
  // The bar's maximum stands for full lives; without a bar the current lives are sent twice.
  out.writeFloat(healthSlider_ ? healthSlider_->maxValue : lives);
}
void CharacterMultiplayer::onDeserializeCatchUp(engine::NetReader& in) {
  const float now = in.readFloat();
  const float full = in.readFloat();
  // Both values are read before this test, and bad data changes nothing.
  if (!in.ok() || !std::isfinite(now) || !std::isfinite(full) || full < 0.0f) return;
  // Full lives never end up below what this copy already has, and current lives are capped by
  // them. With 100 here, a message of 40 and 100 gives 40 of 100, and one of 150 and 100 gives
  // 100.
  fullLives_ = std::max(full, lives);
  lives = std::min(now, fullLives_);
}

void CharacterMultiplayer::CallCmdGoToClickedPosition(const glm::vec3& position) {
  // RunHere means no message has to do the work, so the body is called directly.
  if (sendCommand(*this, msg::CmdGoToClickedPosition, {position}) == SendRoute::RunHere)
    CmdGoToClickedPosition(position);
}
void CharacterMultiplayer::CallRpcSetClosestCastle(const glm::vec3& attackPosition, int castleId) {
  sendRpc(*this, msg::RpcSetClosestCastle, {attackPosition, castleId});
}
void CharacterMultiplayer::CallRpcSetCurrentTarget(NetObjectRef netID) {
  sendRpc(*this, msg::RpcSetCurrentTarget, {netID});
}
void CharacterMultiplayer::CallRpcChangeDestination(int newDestination) {
  sendRpc(*this, msg::RpcChangeDestination, {newDestination});
}
void CharacterMultiplayer::CallRpcSetAnimation(const std::string& animation, bool state) {
  sendRpc(*this, msg::RpcSetAnimation, {animation, state});
}
void CharacterMultiplayer::CallRpcResumeAgent() { sendRpc(*this, msg::RpcResumeAgent, {}); }

// Entries are matched by address, not by content. The argument positions and types must stay in
// step with the lists in the CallCmd and CallRpc senders.
void CharacterMultiplayer::receive(const MessageEntry& e, const std::vector<NetArg>& a) {
  if (&e == &msg::CmdGoToClickedPosition) CmdGoToClickedPosition(argAt<glm::vec3>(a, 0));
  else if (&e == &msg::RpcSetClosestCastle) RpcSetClosestCastle(argAt<glm::vec3>(a, 0), argAt<std::int32_t>(a, 1));
  else if (&e == &msg::RpcSetCurrentTarget) RpcSetCurrentTarget(argAt<NetObjectRef>(a, 0));
  else if (&e == &msg::RpcChangeDestination) RpcChangeDestination(argAt<std::int32_t>(a, 0));
  else if (&e == &msg::RpcSetAnimation) RpcSetAnimation(argAt<std::string>(a, 0), argAt<bool>(a, 1));
  else if (&e == &msg::RpcResumeAgent) RpcResumeAgent();
}

void CharacterMultiplayer::registerMessages() {
  // A message added to receive has to be listed here as well.
  game::registerMessages<CharacterMultiplayer, msg::CmdGoToClickedPosition, msg::RpcSetClosestCastle,
                         msg::RpcSetCurrentTarget, msg::RpcChangeDestination, msg::RpcSetAnimation,
                         msg::RpcResumeAgent>();
}

}  // namespace game
