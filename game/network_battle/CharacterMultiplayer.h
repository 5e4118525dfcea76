#pragma once
// The soldier of the two-player battle. The server decides its target, its castle, its movement state
// and its death and announces them with remote calls; every program moves its own copy from those
// announcements, plays its animation and wears its targets down.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/net/NetworkBehaviour.h"
#include "game/field_battle/FieldAgent.h"
#include "game/network_battle/NetworkCalls.h"
#include "game/network_battle/SoldierSyncVars.h"

namespace engine {
class Animator;
class Camera;
class Slider;
}  // namespace engine

namespace game {

class Castle;

class CharacterMultiplayer final : public engine::NetworkBehaviour {
 public:
  // Level data.
  float lives = 0.0f;
  float damage = 0.0f;
  float minAttackDistance = 0.0f;
  float castleStoppingDistance = 0.0f;
  /// Networked effect made where the soldier dies.
  engine::TemplateRef dieParticles;
  /// The kind's name in the kill notice.
  std::string unitType;
  /// The health bar's fill, coloured for its side.
  engine::Handle<engine::GameObject> healthBarFill;
  /// The disc under the soldier's feet, coloured for its side with the health bar.
  engine::Handle<engine::GameObject> sideMark;

  // Runtime.
  std::string attackTag = "Untagged";
  std::string attackCastleTag = "Untagged";
  bool selected = false;
  engine::Handle<engine::GameObject> currentTarget;
  glm::vec3 castleAttackPosition{0.0f};
  engine::Handle<Castle> castle;
  engine::Handle<FieldAgent> agent;
  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::GameObject> health;
  engine::Handle<engine::GameObject> healthbar;
  engine::Handle<engine::GameObject> selectedObject;
  float defaultStoppingDistance = 0.0f;
  /// 0 new, 1 fight the target, 2 walk to the castle, 3 go to the ordered point, 4 attack the castle.
  int destination = 0;
  /// Replicated: clickedPosition, currentTargetPosition, goingToClickedPos.
  SoldierSyncVars sync;

  void awake() override;
  void start() override;
  void update() override;
  void onSerialize(engine::NetWriter& out, bool initialState) override;
  void onDeserialize(engine::NetReader& in, bool initialState) override;
  // A program that joins mid-match gets the lives the server's copy has left (and its full bar).
  void onSerializeCatchUp(engine::NetWriter& out) override;
  void onDeserializeCatchUp(engine::NetReader& in) override;

  // Replicated setters.
  void NetworkclickedPosition(const glm::vec3& v);
  void NetworkcurrentTargetPosition(const glm::vec3& v);
  void NetworkgoingToClickedPos(bool v);

  /// The animator's "Attacking" flag (kept here too, for soldiers without an animator).
  bool attacking() const { return attacking_; }
  void setAnimationFlag(const std::string& name, bool state);

  void goToClickedPosition(const glm::vec3& position);
  void checkForClickedPosition();

  // Senders.
  void CallCmdGoToClickedPosition(const glm::vec3& position);
  void CallRpcSetClosestCastle(const glm::vec3& attackPosition, int castleId);
  void CallRpcSetCurrentTarget(NetObjectRef netID);
  void CallRpcChangeDestination(int newDestination);
  void CallRpcSetAnimation(const std::string& animation, bool state);
  void CallRpcResumeAgent();

  // Bodies.
  void CmdGoToClickedPosition(const glm::vec3& position) { goToClickedPosition(position); }
  void RpcSetClosestCastle(const glm::vec3& attackPosition, int castleId);
  void RpcSetCurrentTarget(NetObjectRef netID);
  void RpcChangeDestination(int newDestination);
  void RpcSetAnimation(const std::string& animation, bool state);
  void RpcResumeAgent();

  void receive(const MessageEntry& entry, const std::vector<NetArg>& args);
  static void registerMessages();

 private:
  void serverUpdate();
  void castleRule();
  float stoppingDistance() const;
  engine::Handle<engine::Slider> healthSlider_;
  engine::Handle<engine::Camera> camera_;
  bool attacking_ = false;
  // The lives of a full health bar, when this copy came with fewer than its template's (0: not so).
  float fullLives_ = 0.0f;
};

}  // namespace game
