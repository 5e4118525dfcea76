#pragma once
// The first screen ("start"): Garrison's title and its 3D buttons to the campaign, the field battle, the
// two-player battle (shown disabled while its scene is missing), the privacy panel, and the progress reset
// behind a confirmation.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Handle.h"

namespace engine {
struct AudioClip;
}

namespace game {

class startMenu final : public engine::Behaviour {
 public:
  // Level data.
  std::string campaignScene = "menu-c#";
  std::string fieldBattleScene = "menu";
  std::string twoPlayersScene = "Multiplayer demo";
  /// The scene that erases the saved progress and comes back here.
  std::string resetScene = "resetProgress";
  engine::Handle<engine::GameObject> twoPlayersButton;
  /// Shown under the two-player button while its scene is missing.
  engine::Handle<engine::GameObject> twoPlayersNote;
  /// "Erase all progress?" with the "resetYes" and "resetNo" buttons; hidden until "resetButton" is tapped.
  engine::Handle<engine::GameObject> confirmPanel;
  std::shared_ptr<const engine::AudioClip> menuTapSfx;
  /// The look of a button that cannot be used yet.
  engine::Color disabledColor{0.42f, 0.42f, 0.42f, 1.0f};

  /// The two-player scene exists.
  bool twoPlayersOpen = false;

  void awake() override;
  void start() override;
  void update() override;

  /// Acts on a tapped 3D button by its name.
  void press(const std::string& buttonName);

 private:
  bool leaving_ = false;
};

}  // namespace game
