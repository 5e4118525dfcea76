#pragma once
// The heads-up layer of a campaign battle: a pause button, a game speed button (1×, 2×, 3×), a pause panel with resume, replay, menu, back and
// sound buttons and the arrival forecasts' switch (3D objects hit by a ray from the main camera and told apart by name), the remembered sound
// switch and the back key. It places itself for the screen's aspect ratio and parks once the level ends.
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/physics/Physics.h"
#include "engine/render/Texture.h"

namespace engine {
struct AudioClip;
}

namespace game {

class hudManagaer final : public engine::Behaviour {
 public:
  enum class Page { PLAY = 0, PAUSE = 1 };

  /// The pause holder is shown.
  bool shouldDisplay = false;
  /// Copy of shouldDisplay taken every frame; the toggles flip shouldDisplay against it.
  bool shouldStop = false;

  // Level data.
  /// The 3D sound button; its material's main texture shows the sound state.
  engine::Handle<engine::GameObject> soundButton;
  /// Element 0 shown while sound is on, element 1 while it is off.
  std::vector<std::shared_ptr<const engine::Texture>> soundBtnTextures;
  engine::Handle<engine::GameObject> pausePlane;
  /// The group of pause buttons, moved in and out of view vertically.
  engine::Handle<engine::GameObject> pauseHolder;
  /// Hidden with the battle clock once the level is decided: the result board's buttons are the way on.
  engine::Handle<engine::GameObject> pauseButton;
  /// The game speed button; a TextMesh on it or on a child shows the speed.
  engine::Handle<engine::GameObject> speedButton;
  /// The pause panel's switch of the arrival forecasts; a TextMesh on it or on a child tells the state.
  engine::Handle<engine::GameObject> forecastSwitch;

  Page currentPage = Page::PLAY;
  engine::RaycastHit hitInfo;
  engine::Ray ray;
  engine::Handle<engine::GameObject> objectHit;

  void awake() override;
  void start() override;
  void update() override;
  void lateUpdate() override;

  void PauseGame();
  void UnPauseGame();
  /// Places the pause holder for the pause state.
  void mainMenu();
  /// One touch check: acts on the 3D button under this frame's tap.
  engine::Routine touchManager();
  /// Plays `_sfx` once on the object's own source, heard while the listener is muted.
  void playSfx(const std::shared_ptr<const engine::AudioClip>& _sfx);
  /// Tints the object's material pure red.
  void touchRecolor(engine::GameObject* _obj);

  /// The HUD's local x for a screen aspect ratio (width / height); `current` for ratios outside the bands.
  static float placementX(float aspect, float current);

 private:
  void pauseToggle();
  void showSpeed();
  void showForecastSwitch();
  /// Once the level is decided: no pause any more, and the game runs at full speed under the board.
  void retireForTheResult();

  /// The scene the "_back" button leads to.
  std::string backScene();

  bool retired_ = false;
};

constexpr auto enumEntries(hudManagaer::Page) {
  return std::array{std::pair{"PLAY", hudManagaer::Page::PLAY}, std::pair{"PAUSE", hudManagaer::Page::PAUSE}};
}

}  // namespace game
