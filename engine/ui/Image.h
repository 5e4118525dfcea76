#pragma once
// A picture (or a flat colour without one) filling the element's rectangle; a fill method cuts it down
// to a fraction, for progress bars and radial timers.
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Image final : public Graphic {
 public:
  /// Null draws `color` flat.
  std::shared_ptr<const Texture> texture;
  /// Part of the picture shown (x, y, width, height in [0, 1], v = 0 at the bottom): sprite sheets.
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
  /// Nine-slice borders in picture pixels (left, bottom, right, top); 0 stretches the picture.
  glm::vec4 slice{0.0f};
  FillMethod fillMethod = FillMethod::None;
  FillOrigin fillOrigin = FillOrigin::Left;
  /// 0..1 of the picture shown when a fill method is set.
  float fillAmount = 1.0f;
  /// Radial fills turn clockwise from their origin.
  bool fillClockwise = true;
};

}  // namespace engine
