#pragma once
// Plays the player's side of a campaign level through the input model only, as a person would: it taps a
// base (twice to commit the whole garrison), pauses, taps the target, and thinks a moment before the next
// order. Screen points come from the bases through the main camera.
#include <cstdint>
#include <random>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "game/campaign/autoplay/AutoplayPolicy.h"

namespace game {

class CampaignAutoplayer final : public engine::System {
 public:
  explicit CampaignAutoplayer(std::uint32_t seed) : rng_(seed) {}

  void beginFrame(engine::World& world) override;

  /// Orders given so far (each a select and a target tap).
  int ordersGiven() const { return orders_; }

 private:
  enum class Step { Choose, SecondTap, TargetTap };

  void tap(engine::World& world, glm::vec2 point);
  /// Reads the first level's lesson as a person would, a moment per picture, and taps its button on;
  /// false when no lesson is on screen.
  bool readLesson(engine::World& world);
  /// Where a finger would land on this object's disc; false when it is off screen.
  bool screenPointOf(engine::World& world, engine::GameObject& object, glm::vec2& point);
  /// A point on the background, clear of the bases.
  glm::vec2 backgroundPoint(engine::World& world) const;
  double pause(double from, double to);
  void restart(engine::World& world, double now);

  std::mt19937 rng_;
  Step step_ = Step::Choose;
  AutoplayOrder order_;
  double nextAt_ = 0.0;
  bool holding_ = false;
  int holdFrames_ = 0;
  glm::vec2 heldPoint_{0.0f};
  int orders_ = 0;
  double lessonTapAt_ = -1.0;
};

}  // namespace game
