/*
 * Derives the frame from the clock instead of counting updates, so playback speed does not depend
 * on the frame rate.
 */
#include "game/effects/AnimatedTextureUV.h"

#include <cmath>

#include "engine/core/Maths.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace game {

void AnimatedTextureUV::update() {
  // Also keeps the modulo and divisions below from dividing by zero.
  if (uvAnimationTileX <= 0 || uvAnimationTileY <= 0) return;
  const int frames = uvAnimationTileX * uvAnimationTileY;
  index = engine::maths::floorToInt(time().time() * framesPerSecond) % frames;
  if (index < 0) index += frames;
  size = glm::vec2(1.0f / static_cast<float>(uvAnimationTileX), 1.0f / static_cast<float>(uvAnimationTileY));
  uIndex = index % uvAnimationTileX;
  vIndex = index / uvAnimationTileX;
  // Texture v grows upwards, hence the subtraction. In a 4 by 2 sheet, frame 5 is column 1, row 1,
  // at offset (0.25, 0).
  offset = glm::vec2(static_cast<float>(uIndex) * size.x, 1.0f - size.y - static_cast<float>(vIndex) * size.y);
  if (auto* renderer = gameObject().getComponent<engine::Renderer>()) {
    renderer->material().setTextureOffset(engine::Material::kMainTex, offset);
    renderer->material().setTextureScale(engine::Material::kMainTex, size);
  }
}

}  // namespace game
