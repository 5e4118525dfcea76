#pragma once
// Animates the texture of its object's renderer: steps through the frames of a sprite sheet and/or
// scrolls the texture, by changing the named texture's offset (and scale) on the renderer's own material.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class TextureAnimator final : public Behaviour {
 public:
  // Level data.
  /// The material texture it changes.
  std::string textureName = "_MainTex";
  /// Sprite sheet frames across and down (1 × 1: no sheet). Frames run left to right, top row first.
  int columns = 1;
  int rows = 1;
  /// Frames of the sheet shown per second of game time (0: stays on the first frame).
  float framesPerSecond = 10.0f;
  /// Texture widths per second the picture slides by (x, y); adds to the sheet's offset.
  glm::vec2 scrollSpeed{0.0f};

  void update() override;

  /// The sheet frame shown now (0 … columns × rows − 1).
  int frame() const { return frame_; }

 private:
  float time_ = 0.0f;
  int frame_ = 0;
  glm::vec2 scroll_{0.0f};
};

}  // namespace engine
