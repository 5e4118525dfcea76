#pragma once
// The first level's lesson, shown on the first play only: a picture sequence that holds the battle still
// until its last picture is tapped away, remembered in the saved settings once seen to its end.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace game {

class firstPlayTutorial final : public engine::Behaviour {
 public:
  // Level data.
  /// Saved int that reads 1 once the lesson has been seen to its end.
  std::string seenKey = "firstLevelTutorialSeen";
  /// The object carrying the picture sequence (a DESTROY and its six pictures).
  engine::Handle<engine::GameObject> sequence;

  /// A lesson already seen is switched off before its sequence can stop time.
  void awake() override;
  /// While the pictures show, taps are theirs and not the battlefield's; the sequence removes itself after
  /// its last picture, and from then on it is seen.
  void update() override;

  /// The pictures are on screen.
  bool showing() const;

 private:
  bool finished_ = false;
};

}  // namespace game
