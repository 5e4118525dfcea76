#pragma once
// An object shown only on the OPPO advert channel; everywhere else it hides itself when the scene starts.
#include "engine/core/Behaviour.h"

namespace game {

class plat final : public engine::Behaviour {
 public:
  /// Its own object, taken when the scene starts.
  engine::Handle<engine::GameObject> platObject;

  void start() override;
};

}  // namespace game
