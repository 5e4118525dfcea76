#pragma once
// A light. The scene's first active directional light lights the lit materials; a spot light is drawn as a
// lit disc where its cone meets the ground.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light final : public Component {
 public:
  static constexpr bool kLiveSet = true;  // the world keeps their live set (World::componentSet)
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;
  /// World units (point and spot lights).
  float range = 10.0f;
  /// Degrees, full cone (spot lights).
  float spotAngle = 30.0f;
};

}  // namespace engine
