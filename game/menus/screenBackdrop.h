#pragma once
// The picture under a screen: scaled up, never stretched, until it covers all the main camera shows, so a
// tall or wide window shows more ground around the map instead of the empty clear colour.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace game {

class screenBackdrop final : public engine::Behaviour {
 public:
  // Level data.
  /// World width and depth the object covers at its level-data scale (a plane is 10 by 10).
  glm::vec2 coveredSize{10.0f, 10.0f};

  void awake() override;
  void lateUpdate() override;

 private:
  glm::vec3 baseScale_{1.0f};
};

}  // namespace game
