#pragma once
// How a castle shows the life it has lost: one look per stage of damage (intact, battered, burning),
// swapped in as the castle's life falls below each stage's share of its life at the battle's start, and
// its ruins once it has fallen. Sits on the castle's site, an object that outlives the castle itself, so
// the ruins (and the ground they block) stay on the field.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace game {

class Castle;

class CastleLooks final : public engine::Behaviour {
 public:
  // Level data.
  /// The castle whose life is shown (an object with a Castle behaviour).
  engine::Handle<engine::GameObject> castle;
  /// The looks from intact to most damaged; exactly one of them is shown while the castle stands.
  std::vector<engine::Handle<engine::GameObject>> stages;
  /// Share of the starting life (0 to 1) below which stage i + 1 is shown, from high to low.
  std::vector<float> thresholds;
  /// Shown from the frame the castle is gone (or its life is 0) on; every stage is hidden then.
  engine::Handle<engine::GameObject> ruins;

  // Runtime.
  float startLives = 0.0f;
  /// The stage shown: an index into `stages`, or the count of stages for the ruins; -1 before the first.
  int shownStage = -1;

  void start() override;
  void update() override;

  /// The stage for a share of life left: the count of thresholds the share is below.
  int stageFor(float share) const;

 private:
  void show(int stage);
};

}  // namespace game
