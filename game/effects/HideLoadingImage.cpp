/*
 * Picks the image's colour once in start() by comparing the current advert platform with MI; an
 * object without an Image is left alone.
 */
#include "game/effects/HideLoadingImage.h"

#include "engine/ui/Image.h"
#include "game/publisher/AdEmpty.h"

namespace game {

void HideLoadingImage::start() {
  auto* image = gameObject().getComponent<engine::Image>();
  if (!image) return;
  image->color = AdEmpty::CurrentPlatform(world()) == AdEmpty::platformName::MI ? hideColor : showColor;
}

}  // namespace game
