#pragma once
// Keeps its object at a fixed offset from another object.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace game {

class followTarget final : public engine::Behaviour {
 public:
  engine::Handle<engine::GameObject> targetToFollow;
  /// World units added to the target's position.
  glm::vec3 offset{0.0f};

  void update() override;
};

}  // namespace game
