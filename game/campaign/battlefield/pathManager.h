#pragma once
// A one-way route between two bases. A ground convoy drives along the route object's children in child
// order; the last child stands at the destination base.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace game {

class pathManager final : public engine::Behaviour {
 public:
  // Level data.
  int fromNodeID = 0;
  int toNodeID = 0;
  /// Only for drawing the route while the level is authored.
  std::vector<engine::Handle<engine::Transform>> waypoints;
  /// The reverse direction of a pair; only the drawing colour differs.
  bool reverseMode = false;
};

}  // namespace game
