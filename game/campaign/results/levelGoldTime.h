#pragma once
// The gold-badge time of a campaign level: written to "tmpLevelGoldTime" when the level starts, so that
// the result board can award the badge for a victory at or under it.
#include "engine/core/Behaviour.h"

namespace game {

class levelGoldTime final : public engine::Behaviour {
 public:
  /// Level data: whole seconds at or under which a won level earns the gold badge.
  int goldTime = 60;

  void awake() override;
};

}  // namespace game
