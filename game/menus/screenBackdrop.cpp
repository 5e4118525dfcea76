/*
 * Fits the object to the camera view each frame, starting from the scale saved in awake(), so
 * growth does not add up and is undone when the view shrinks.
 */
#include "game/menus/screenBackdrop.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

void screenBackdrop::awake() { baseScale_ = transform().localScale(); }

void screenBackdrop::lateUpdate() {
  engine::Camera* camera = engine::Camera::main(world());
  if (!camera || !camera->orthographic) return;
  const glm::vec3 centre = camera->transform().position();
  const glm::vec3 at = transform().position();
  const float halfHeight = camera->viewHalfHeight();
  const float halfWidth = halfHeight * camera->aspect();
  // The camera looks straight down: its view spans x by its width and z by its height.
  const float needX = 2.0f * (halfWidth + std::abs(at.x - centre.x));
  // The distance from the view's centre is added to the half size, because an off-centre object
  // must still reach the far edge.
  const float needZ = 2.0f * (halfHeight + std::abs(at.z - centre.z));
  // One factor serves both axes. A 10 by 10 object needing 18 by 12 grows by max(1, 1.8, 1.2) =
  // 1.8; the 0.001 floor prevents division by zero.
  const float grow = std::max({1.0f, needX / std::max(coveredSize.x, 0.001f), needZ / std::max(coveredSize.y, 0.001f)});
  const glm::vec3 scale{baseScale_.x * grow, baseScale_.y, baseScale_.z * grow};
  if (scale != transform().localScale()) transform().setLocalScale(scale);
}

}  // namespace game
