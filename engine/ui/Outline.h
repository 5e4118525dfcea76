#pragma once
// An outline around the Image or Text of the same object: the graphic drawn again in `effectColor`,
// shifted by ±effectDistance (canvas units), behind itself. Switch it with setEnabled.
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Outline final : public Component {
 public:
  Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 effectDistance{1.0f, -1.0f};
  /// The outline's alpha is also multiplied by the graphic's own alpha.
  bool useGraphicAlpha = true;
};

}  // namespace engine
