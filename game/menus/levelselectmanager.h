#pragma once
// The field-battle level selection ("levels"): level buttons, the loading bar shown while the battle scene
// loads, the reward chest that opens one more level, and the back key to the main menu.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
struct AudioClip;
class Slider;
class Text;
}  // namespace engine

namespace game {

class levelselectmanager final : public engine::Behaviour {
 public:
  // Level data.
  std::shared_ptr<const engine::AudioClip> menuTapSfx;
  /// 0 to 1 while the battle scene loads.
  engine::Handle<engine::Slider> LoadingBar;
  /// The panel of level buttons.
  engine::Handle<engine::GameObject> LevelSlider;
  engine::Handle<engine::Text> progressText;
  engine::Handle<engine::GameObject> objectTapped;
  /// Real seconds after one offer of the reward chest before a later visit offers it again.
  float chestCoolDown = 300.0f;
  /// Shown while the battle scene is missing; the level buttons are disabled meanwhile.
  engine::Handle<engine::GameObject> battleNote;

  /// The battle scene the level buttons start is in the build list.
  bool battleOpen = false;

  void awake() override;
  void start() override;
  void update() override;

  /// Each level button passes its own level number as text.
  void StarGame(const std::string& currentLevel);
  void home();
  engine::Routine loadLevel(std::string _level);
  engine::Routine quitLevel(std::string _level);
  void playSfx(const std::shared_ptr<const engine::AudioClip>& _sfx);

  /// The chest's reward: one more field-battle level open, at once on this screen.
  void unlockNextLevel();
  /// The loading bar's value and text for an engine load progress.
  static float barValue(float loadProgress);
  static std::string progressLabel(float barValue);

 private:
  void showLevels(bool levels);
  /// Without the battle scene every level button is shown, and stays, disabled.
  void closeLevelsWithoutBattle();
};

}  // namespace game
