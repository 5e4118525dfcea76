#pragma once
// The autoplayer's way through the menus (--autoplay): on the first screen, the campaign menu, the campaign
// level selection and the result board it taps what a person would tap — the campaign, the campaign to
// play, its highest open level, then next (or replay after a defeat) — through the input model, at the
// screen point where the main camera shows the button. Inside a level the battlefield autoplayer plays.
#include "engine/core/World.h"

namespace game {

class MenuAutoplayer final : public engine::System {
 public:
  explicit MenuAutoplayer(engine::World& world);

  /// Real seconds a person looks at a new screen before tapping.
  float thinkSeconds = 1.2f;
  /// Real seconds before a tap that changed nothing is tried again.
  float retrySeconds = 3.0f;
  /// Finger id of the autoplayer's taps.
  int fingerId = 7;
  /// Frames a finger rests on the screen before it is lifted.
  int holdFrames = 3;

  void beginFrame(engine::World& world) override;

  /// The object a player would tap next on the running screen, or nullptr when there is nothing to tap.
  static engine::GameObject* nextTarget(engine::World& world);
  /// The campaign the autoplayer plays: Two once the last level of campaign One has been won and Two has
  /// an open level, otherwise One.
  static int campaignToPlay(engine::World& world);
  /// The screen point where the main camera shows `target`; false when it is behind the camera or off the
  /// screen.
  static bool screenPointOf(engine::World& world, const engine::GameObject& target, glm::vec2& point);

 private:
  float sinceSceneStart_ = 0.0f;
  bool holding_ = false;
  int framesHeld_ = 0;
  glm::vec2 heldPoint_{0.0f};
  float sinceLastTap_ = 0.0f;
  bool tapped_ = false;
};

}  // namespace game
