#pragma once
// The look of a soldier's 3D health bar: the fill quad is scaled to the share of life the bar's slider
// shows, shrinking toward its left end. Runs only while the bar is shown (from the first hurt on).
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class Slider;
}

namespace game {

class HealthBarFill final : public engine::Behaviour {
 public:
  /// Level data: the quad that shows the remaining life.
  engine::Handle<engine::GameObject> fill;
  /// Level data: the fill's full width, in its parent's units.
  float width = 1.0f;

  void update() override;

 private:
  float shown_ = -1.0f;
};

}  // namespace game
