/*
 * Times shots from the attack cycle and splits each one between the programs. update() starts
 * shoot(), the owner's copy sends CmdShoot, the server spawns the arrow, and RpcAssignArrow passes
 * on which object it is. Meanwhile shoot() has raised addArrowForce, and lateUpdate() holds that
 * request while newArrow is empty, then applies the push once and clears it.
 */
#include "game/network_battle/ArcherMultiplayer.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/NetworkSystem.h"
#include "engine/physics/Physics.h"
#include "game/field_battle/ArrowPush.h"
#include "game/network_battle/CharacterMultiplayer.h"
#include "game/network_battle/NetHandlers.h"

namespace game {

void ArcherMultiplayer::awake() { animator = gameObject().getComponentInChildren<engine::Animator>(); }

// Only the fraction counts, since the time keeps growing over repeated cycles: 3.4 means 0.4 of
// the fourth cycle.
float ArcherMultiplayer::cyclePhase() const {
  if (const engine::Animator* a = animator.get()) {
    const float t = a->getCurrentStateInfo().normalizedTime;
    return t - std::floor(t);
  }
  return attackClock_ - std::floor(attackClock_);
}

void ArcherMultiplayer::update() {
  const auto* soldier = gameObject().getComponent<CharacterMultiplayer>();
  const bool attacking = soldier && soldier->attacking();
  // Going back to 0 when the attack stops makes the next one begin with a full draw, and hides the
  // arrow in the bow.
  if (!animator) attackClock_ = attacking ? attackClock_ + time().deltaTime() : 0.0f;
  const float f = cyclePhase();
  // The phase stays above 0.95 for several frames; the shooting flag lets only the first of them
  // fire.
  if (attacking && f >= 0.95f && !shooting) shoot();
  if (animationArrow) animationArrow->setActive(f > 0.25f && f < 0.95f);
}

engine::Routine ArcherMultiplayer::shoot() {
  shooting = true;
  // Only the program that owns the archer asks for the arrow: one arrow per shot, and no refused
  // commands from the other program's copy.
  if (arrowSpawner && hasAuthority()) CallCmdShoot(arrowSpawner->transform().rotation());
  addArrowForce = true;
  // Must outlast the last 5 % of the cycle, which is 0.05 s on the archer's own clock, or the same
  // cycle would fire twice.
  co_await engine::waitSeconds(0.5);
  shooting = false;
}

void ArcherMultiplayer::CallCmdShoot(const glm::quat& rotation) {
  if (sendCommand(*this, msg::CmdShoot, {rotation}) == SendRoute::RunHere) CmdShoot(rotation);
}

void ArcherMultiplayer::CmdShoot(const glm::quat& rotation) {
  if (!arrow || !arrowSpawner) return;
  auto& net = engine::NetworkSystem::of(world());
  newArrow = net.spawnTemplate(arrow, arrowSpawner->transform().position(), rotation);
  // Sends a network reference, which objectOf() turns back into the receiving program's own copy
  // of the arrow.
  sendRpc(*this, msg::RpcAssignArrow, {refOf(newArrow.get())});
}

void ArcherMultiplayer::RpcAssignArrow(NetObjectRef arrowRef) { newArrow = objectOf(world(), arrowRef); }

void ArcherMultiplayer::lateUpdate() {
  if (!addArrowForce) return;
  const auto* soldier = gameObject().getComponent<CharacterMultiplayer>();
  if (!soldier || !newArrow) return;
  const ArrowPush push = arrowPush(transform(), soldier->currentTarget.get(), soldier->castleAttackPosition);
  shootingForce = push.distance;
  if (engine::Rigidbody* body = newArrow->getComponent<engine::Rigidbody>()) body->addForce(push.force);
  addArrowForce = false;
}

// Entries are matched by address, so the caller must pass the msg object itself and not a copy of
// it.
void ArcherMultiplayer::receive(const MessageEntry& e, const std::vector<NetArg>& a) {
  if (&e == &msg::CmdShoot) CmdShoot(argAt<glm::quat>(a, 0));
  else if (&e == &msg::RpcAssignArrow) RpcAssignArrow(argAt<NetObjectRef>(a, 0));
}

void ArcherMultiplayer::registerMessages() {
  game::registerMessages<ArcherMultiplayer, msg::CmdShoot, msg::RpcAssignArrow>();
}

}  // namespace game
