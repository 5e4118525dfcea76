#pragma once
// Nudges a button sideways for the screen's aspect ratio, so buttons laid out for about 5:3 keep their
// distance from the screen's edges on wider and narrower screens.
#include "engine/core/Behaviour.h"

namespace game {

class fixButtonPositionOnAllResolutions final : public engine::Behaviour {
 public:
  /// Local x as authored; taken when the scene starts.
  float initialPosition = 0.0f;
  /// Local x units added for this screen.
  float positionFix = 0.0f;

  void start() override;

  /// The nudge for a button at local x `initialX` on a screen of aspect ratio `aspect` (width / height).
  static float fixFor(float aspect, float initialX);
};

}  // namespace game
