#pragma once
// One level button of the campaign level selection: level N of campaign C is open when N is at most
// "playerLevelForCampaign_" + C (an absent key opens level 1) and its scene exists; it shows its number,
// its best time and a lock while closed.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Handle.h"

namespace game {

class campaignLevelButton final : public engine::Behaviour {
 public:
  // Level data.
  int campaign = 1;
  int level = 1;
  engine::Handle<engine::GameObject> lockIcon;
  engine::Handle<engine::GameObject> numberText;
  engine::Handle<engine::GameObject> recordText;
  engine::Color lockedColor{0.35f, 0.35f, 0.38f, 1.0f};

  void start() override;

  /// Whether the player may start this level now.
  bool isOpen() const;
  /// The scene of this level: "level" + two digits + "One" or "Two".
  std::string sceneName() const { return sceneNameFor(level, campaign); }
  static std::string sceneNameFor(int level, int campaign);
  /// A best time in seconds as "MM : SS"; "--:--" when there is none (0).
  static std::string recordLabel(float seconds);
  /// Shows the button's number, best time and lock from the saved progress.
  void refresh();
};

}  // namespace game
