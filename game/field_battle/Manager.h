#pragma once
// One field battle's flow: the strengths of both sides' castles as numbers and bars, the battle time,
// defeat and victory against the level's mission goals, the end panels, the unlock of the next level,
// and the battle's small buttons.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/Rect.h"

namespace game {

class Manager final : public engine::Behaviour {
 public:
  // The headless run's stop condition looks for the battle every frame.
  static constexpr bool kLiveSet = true;
  // Level data: the mission goals.
  bool destroyCastle = false;
  /// 0 or less: no kill goal.
  int killEnemies = 0;
  /// 0 or less: no time goal.
  int timeSeconds = 0;
  std::shared_ptr<const engine::AudioClip> menuTapSfx;
  /// Background of the minimap box.
  engine::GuiStyle minimap = engine::GuiStyle::box();
  /// The minimap (camera view).
  engine::Handle<engine::GameObject> Minimap;
  bool showMinimap = false;

  // Runtime: objects found by name when the battle starts.
  engine::Handle<engine::GameObject> characterButtons;
  engine::Handle<engine::GameObject> showHideUnitsButton;
  engine::Handle<engine::GameObject> showHideMinimapButton;
  engine::Handle<engine::GameObject> playerCastleStrengthText;
  engine::Handle<engine::GameObject> enemyCastleStrengthText;
  engine::Handle<engine::GameObject> playerCastleStrengthBar;
  engine::Handle<engine::GameObject> enemyCastleStrengthBar;
  engine::Handle<engine::GameObject> GameOverMenu;
  engine::Handle<engine::GameObject> VictoryMenu;
  engine::Handle<engine::GameObject> GamePanel;
  engine::Handle<engine::GameObject> missionPanel;
  float playerCastleStrength = 0.0f;
  float enemyCastleStrength = 0.0f;
  float playerCastleStrengthStart = 0.0f;
  float enemyCastleStrengthStart = 0.0f;
  /// Seconds of battle, game time.
  float time = 0.0f;

  void awake() override;
  void start() override;
  void update() override;
  void onGUI() override;

  void startGame();
  void openMissionPanel();
  void endGame();
  void surrender();
  void showHideUnits();
  void showHideMinimap();
  void playSfx(std::shared_ptr<const engine::AudioClip> clip);
  void GetCastleStrength();

  /// The mission goals as the briefing shows them.
  std::string missionText() const;
  /// Where the minimap box is drawn, immediate-mode coordinates.
  engine::Rect minimapRect() const;

 private:
  bool minimapShown() const;
  void unlockNextLevel();
};

}  // namespace game
