/*
 * Turns game time into a sheet frame and a scroll amount, and writes their sum as the texture
 * offset on the renderer's own material, leaving the shared one as it was.
 */
#include "engine/render/TextureAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

void TextureAnimator::update() {
  auto* renderer = gameObject().getComponent<MeshRenderer>();
  if (!renderer) return;
  const float dt = world().time().deltaTime();
  const int cols = std::max(columns, 1), rowCount = std::max(rows, 1);
  const int frames = cols * rowCount;
  time_ += dt;
  // Wrapped to one run of the sheet, which keeps the float small and precise: 8 frames at 10 per
  // second wrap at 0.8 s.
  if (framesPerSecond > 0.0f) time_ = std::fmod(time_, static_cast<float>(frames) / framesPerSecond);
  // The remainder catches a product that rounds up to the frame count.
  frame_ = framesPerSecond > 0.0f ? static_cast<int>(std::floor(time_ * framesPerSecond)) % frames : 0;
  scroll_ = glm::fract(scroll_ + scrollSpeed * dt);
  const glm::vec2 scale(1.0f / static_cast<float>(cols), 1.0f / static_cast<float>(rowCount));
  // v = 0 is the picture's bottom, so the top row has the largest offset.
  const int col = frame_ % cols, row = frame_ / cols;
  // On a sheet of 4 columns and 2 rows, frame 5 is column 1, row 1, at offset (0.25, 0).
  const glm::vec2 offset(static_cast<float>(col) * scale.x, static_cast<float>(rowCount - 1 - row) * scale.y);
  Material& m = renderer->material();
  // Without a sheet the material keeps its authored scale.
  if (frames > 1) m.setTextureScale(textureName, scale);
  m.setTextureOffset(textureName, offset + scroll_);
}

}  // namespace engine
