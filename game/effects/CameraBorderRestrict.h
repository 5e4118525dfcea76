#pragma once
// Keeps a camera inside the rectangle that four marker objects span on the ground (x and z).
#include "engine/core/Behaviour.h"

namespace game {

class CameraBorderRestrict final : public engine::Behaviour {
 public:
  /// Markers of the lowest and highest x, then of the lowest and highest z.
  engine::Handle<engine::GameObject> X1;
  engine::Handle<engine::GameObject> X2;
  engine::Handle<engine::GameObject> Z1;
  engine::Handle<engine::GameObject> Z2;

  void update() override;
};

}  // namespace game
