#pragma once
// Plays a sprite-sheet animation by moving the main texture's window over a grid of frames, left to
// right, top row first.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace game {

class AnimatedTextureUV final : public engine::Behaviour {
 public:
  // Level data.
  /// Columns and rows of frames in the sheet.
  int uvAnimationTileX = 1;
  int uvAnimationTileY = 1;
  float framesPerSecond = 10.0f;

  // Runtime.
  int index = 0;
  glm::vec2 size{0.0f};
  int uIndex = 0;
  int vIndex = 0;
  glm::vec2 offset{0.0f};

  void update() override;
};

}  // namespace game
