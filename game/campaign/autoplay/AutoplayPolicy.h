#pragma once
// The autoplayer's judgement: which of the player's bases should send its troops where, from what a player
// reads off the map (garrisons, sides, kinds, fortification, the convoys under way).
#include <optional>

#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

struct AutoplayOrder {
  engine::Handle<engine::GameObject> source;
  engine::Handle<engine::GameObject> target;
  /// Tap the source twice and send the whole garrison; otherwise half of it.
  bool full = false;
};

class AutoplayPolicy {
 public:
  /// The best order now, or none when waiting is wiser.
  static std::optional<AutoplayOrder> choose(engine::World& world);
  /// Attackers it takes to capture `target` from a base of `sourceAerial` kind, counting the player's
  /// convoys already on their way there.
  static int troopsToCapture(engine::World& world, engine::GameObject& target, bool sourceAerial);
};

}  // namespace game
