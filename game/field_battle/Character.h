#pragma once
// A field soldier, on either side: it seeks the closest opponent (tag attackTag) or, with none near, its
// closest castle (tag attackCastleTag), walks there on the navigation mesh and wears it down while in
// contact; below 1 life it dies, crediting gold (and a kill when it was an enemy). A selected player
// soldier obeys move orders to a tapped point of the ground.
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/anim/Animation.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "game/field_battle/FieldAgent.h"

namespace engine {
class Camera;
class Slider;
}

namespace game {

class Castle;
class archer;

class Character final : public engine::Behaviour {
 public:
  // Level data.
  /// Current life; the unit dies when it falls under 1.
  float lives = 0.0f;
  /// Life taken from the opponent per second of contact.
  float damage = 0.0f;
  /// An opponent closer than this (straight-line distance) is chased instead of the castle.
  float minAttackDistance = 0.0f;
  /// Added to the castle's size to give the distance at which the castle is attacked.
  float castleStoppingDistance = 0.0f;
  /// Gold credited to the player when this unit dies.
  int addGold = 0;
  std::string attackTag;
  std::string attackCastleTag;
  /// Effect made where the unit dies.
  engine::TemplateRef dieParticles;
  /// Heard while it strikes an opponent or a castle, every `every` seconds or so.
  engine::SoundEffect attackSound;
  /// Heard while it walks.
  engine::SoundEffect stepSound;
  engine::SoundEffect deathSound;

  // Runtime.
  /// Chosen by the player's selection; written by the deployment manager.
  bool selected = false;
  /// The closest opponent of the latest search (the archer aims with it).
  engine::Handle<engine::GameObject> currentTarget;
  /// Where the chosen castle stood when it was chosen (the archer aims at it too).
  glm::vec3 castleAttackPosition{0.0f};
  engine::Handle<FieldAgent> agent;
  engine::Handle<engine::GameObject> health;
  engine::Handle<engine::GameObject> healthbar;
  engine::Handle<engine::GameObject> selectedObject;
  bool goingToClickedPos = false;
  float startLives = 0.0f;
  float defaultStoppingDistance = 0.0f;
  engine::Handle<Castle> castle;
  engine::Handle<engine::Animation> animation;

  void awake() override;
  void start() override;
  void update() override;

  /// Cross-fades to the first clip whose name contains `oldName` or is contained in it; none: nothing.
  void PlayAnim(std::string_view oldName);
  void findClosestCastle();
  void findCurrentTarget();
  void checkForClickedPosition();

 private:
  engine::Handle<engine::Slider> healthSlider_;
  // The main camera the health bar faces away from, found again when it goes.
  engine::Handle<engine::Camera> camera_;
  engine::Handle<Character> currentTargetCharacter_;
  bool isArcher_ = false;
  // Game seconds to the next strike and the next step heard.
  float attackSoundIn_ = 0.0f;
  float stepSoundIn_ = 0.0f;

  // The clips PlayAnim picked lately, by the name asked for.
  struct ClipPick {
    const engine::Animation* player = nullptr;
    std::size_t clips = 0;
    std::string name;
    int index = -1;
    std::string clip;
  };
  static constexpr int kClipPicks = 3;
  ClipPick clipPicks_[kClipPicks];
  int nextClipPick_ = 0;
  const engine::AnimationState* clipLike(const engine::Animation& player, std::string_view name);
};

/// The first clip of `player`, in its clip order, whose name contains `name` or is contained in it.
const engine::AnimationState* findClipLike(const engine::Animation& player, std::string_view name);

}  // namespace game
