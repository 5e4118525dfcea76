/*
 * Resizes and shifts a health bar's fill quad whenever its slider's share changes.
 */
#include "game/field_battle/HealthBarFill.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

namespace game {

void HealthBarFill::update() {
  const auto* slider = gameObject().getComponent<engine::Slider>();
  if (!slider || !fill) return;
  const float share = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
  // shown_ starts at -1, outside the clamped range, so the first update always writes.
  if (share == shown_) return;
  shown_ = share;
  engine::Transform& t = fill->transform();
  const glm::vec3 scale = t.localScale();
  t.setLocalScale({std::max(share * width, 1e-4f), scale.y, scale.z});
  const glm::vec3 p = t.localPosition();
  // With width 2 and share 0.25 the quad is 0.5 wide at x = -0.75, so its left end stays at -1.
  t.setLocalPosition({-(1.0f - share) * width * 0.5f, p.y, p.z});
}

}  // namespace game
