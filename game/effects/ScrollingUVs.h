#pragma once
// Scrolls a texture (and its bump map) of one of the renderer's materials at a steady rate: water,
// conveyor belts, moving roads.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace game {

class ScrollingUVs final : public engine::Behaviour {
 public:
  // Level data.
  /// Which of the renderer's materials scrolls.
  int materialIndex = 0;
  /// Texture units per second of game time.
  glm::vec2 uvAnimationRate{1.0f, 0.0f};
  std::string textureName = "_MainTex";
  bool ScrollBump = true;
  std::string bumpName = "_BumpMap";

  // Runtime.
  glm::vec2 uvOffset{0.0f};

  void lateUpdate() override;

 private:
  engine::Material* scrolledMaterial();
  // This renderer's own copy of a material after the first, made on first use.
  std::shared_ptr<engine::Material> ownCopy_;
};

}  // namespace game
