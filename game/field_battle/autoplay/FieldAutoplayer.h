#pragma once
// The autoplayer's way through the field battle (--autoplay): from "menu" it goes to "levels", starts the
// highest open level and, in "GameScene", plays the player's side as a person would, through the mouse
// and the keyboard only: it buys soldiers it can afford and places them on its own half, drops the bomb
// on the densest enemy group, now and then selects a group and sends it on, and after the battle goes on
// to the next level (or plays the lost one again).
#include <deque>
#include <random>

#include <glm/glm.hpp>

#include "engine/core/World.h"

namespace game {

class FieldAutoplayer final : public engine::System {
 public:
  FieldAutoplayer(engine::World& world, std::uint32_t seed);

  /// Real seconds a person looks at a new screen before acting.
  float thinkSeconds = 1.0f;
  /// Game seconds between two decisions in the battle.
  float decisionSeconds = 1.2f;

  void beginFrame(engine::World& world) override;

  /// Where the densest group of enemies stands (the enemy with most others within `radius`), and how
  /// many are there; 0 when there are no enemies.
  static int densestEnemyGroup(engine::World& world, float radius, glm::vec3& centre);

 private:
  // One input step, played in its own frame.
  struct Step {
    enum Kind { Move, LeftDown, LeftUp, RightDown, RightUp, KeyDown, KeyUp, Wait } kind;
    glm::vec2 point{0.0f};
    const char* key = nullptr;
    int frames = 1;
  };
  void playMenus(engine::World& world);
  void playBattle(engine::World& world);
  void tapAt(glm::vec2 point);
  bool tapObject(engine::World& world, const char* name);
  bool screenPointOfWorld(engine::World& world, const glm::vec3& p, glm::vec2& out) const;

  std::deque<Step> steps_;
  std::mt19937 rng_;
  float sinceSceneStart_ = 0.0f;
  float sinceDecision_ = 0.0f;
  float sinceGroupOrder_ = 0.0f;
  float groupOrderLeft_ = -1.0f;
  int placed_ = 0;
  // Real seconds an end panel has been shown.
  float endSeen_ = 0.0f;
};

}  // namespace game
