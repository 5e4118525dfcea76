#pragma once
// Gives its object's material back its plain opaque white when the scene starts.
#include "engine/core/Behaviour.h"

namespace game {

class resetMaterialColor final : public engine::Behaviour {
 public:
  void start() override;
};

}  // namespace game
