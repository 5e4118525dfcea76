#pragma once
// The experience bar: a 3D bar stretched and shifted along its local z by the player's experience, with an
// arrow marker beside its end. In a campaign level it reads the experience again once the level has ended.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace game {

class xpBarScaler final : public engine::Behaviour {
 public:
  /// The experience shown; read from "userExperience" when the scene starts.
  float xp = 0.0f;
  /// The marker that moves with the bar's end.
  engine::Handle<engine::GameObject> arrowObject;
  /// The experience has been read again after the level ended.
  bool fetchPrefs = false;

  void start() override;
  void update() override;

  engine::Routine delayedFetch();
};

}  // namespace game
