#pragma once
// The archer of the two-player battle: the arrow in the bow during the draw, and at 95 % of every attack
// cycle a shot that the server makes and spawns; every program pushes its own copy of the newest arrow.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/net/NetworkBehaviour.h"
#include "game/network_battle/NetworkCalls.h"

namespace engine {
class Animator;
}

namespace game {

class ArcherMultiplayer final : public engine::NetworkBehaviour {
 public:
  // Level data.
  engine::TemplateRef arrow;
  engine::Handle<engine::GameObject> arrowSpawner;
  engine::Handle<engine::GameObject> animationArrow;

  // Runtime.
  bool shooting = false;
  bool addArrowForce = false;
  engine::Handle<engine::GameObject> newArrow;
  float shootingForce = 0.0f;
  engine::Handle<engine::Animator> animator;

  void awake() override;
  void update() override;
  void lateUpdate() override;

  /// Where the attack cycle stands, 0 to 1 (the animator's first layer; the soldier's own clock without one).
  float cyclePhase() const;
  engine::Routine shoot();

  void CallCmdShoot(const glm::quat& rotation);
  void CmdShoot(const glm::quat& rotation);
  void RpcAssignArrow(NetObjectRef arrowRef);

  void receive(const MessageEntry& entry, const std::vector<NetArg>& args);
  static void registerMessages();

 private:
  // Seconds of attacking, for archers without an animator (one cycle a second).
  float attackClock_ = 0.0f;
};

}  // namespace game
