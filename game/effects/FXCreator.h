#pragma once
// Sends a cloud across the battlefield now and then; in about one scene in three no cloud ever comes.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Template.h"

namespace game {

class FXCreator final : public engine::Behaviour {
 public:
  // Level data.
  /// Cloud templates; only the first one is ever used.
  std::vector<engine::TemplateRef> cloudFX;
  /// A scene's draw at or below this gets no clouds at all.
  float cloudFxCreationChance = 0.3f;
  /// Set when the next cloud may start; cleared while a cloud run waits.
  bool canCreateCloud = false;
  /// Seconds of game time between clouds, before the factor 1.2; drawn once the first cloud is due.
  float cloudCreationDelay = 0.0f;

  /// Uniform draw in [0, 1]; the world's shared generator unless a test puts its own here.
  std::function<float()> drawChance;

  void start() override;
  void update() override;

 private:
  float draw();
  engine::Routine firstCloudAfterDelay();
  engine::Routine cloudRun();
};

}  // namespace game
