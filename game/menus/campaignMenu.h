#pragma once
// The campaign menu ("menu-c#"): 3D buttons to campaign One, campaign Two and the endless battle.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
struct AudioClip;
}

namespace game {

class campaignMenu final : public engine::Behaviour {
 public:
  // Level data.
  std::string levelSelectionScene = "levelSelection-c#";
  std::string endlessScene = "endless-01";
  std::shared_ptr<const engine::AudioClip> menuTapSfx;

  void awake() override;
  void update() override;

  /// Acts on a tapped 3D button by its name.
  void press(const std::string& buttonName);

 private:
  bool leaving_ = false;
};

}  // namespace game
