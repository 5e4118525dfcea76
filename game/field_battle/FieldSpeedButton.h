#pragma once
// The field battle's game speed button (1×, 2×, 3×): the same saved speed as the campaign's. A tap steps
// the speed and, while the battle is running, sets it at once; a pause stays a pause and the next resume
// runs at the chosen speed. Its caption is the first text under the object named by captionObject.
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class FieldSpeedButton final : public engine::Behaviour {
 public:
  // Level data.
  std::string captionObject = "Speed button";

  void start() override;
  /// Bound to the button.
  void cycleSpeed();

 private:
  void writeCaption();
};

}  // namespace game
