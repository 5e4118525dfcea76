#pragma once
// Whether the player tapped a named object this frame: the first touch ending, or else the primary mouse
// button's release, over that object as seen from the main camera. The last ray, hit and object are kept
// in FieldBattleState for whoever asks next.
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class InputManager final : public engine::Behaviour {
 public:
  bool GetInput(const std::string& _targetName);
  /// The same without a component (the test is the world's).
  static bool GetInput(engine::World& world, const std::string& _targetName);
};

}  // namespace game
