#pragma once
// A field-battle level button that opens or locks itself from "VexUnlockedLevel". Its object's name carries
// its level after a "#" (Level#3); the second image among its own and its children's is the lock picture,
// and the first text among its children shows the level number.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace game {

class LockUnlockButton final : public engine::Behaviour {
 public:
  /// Level data; not read.
  std::vector<engine::Handle<engine::Component>> companentLists;

  void start() override;

  /// Evaluates the lock again and makes an open button usable (after a level-unlock reward).
  void UpdateLock();

 private:
  void evaluate(bool reopen);
};

}  // namespace game
