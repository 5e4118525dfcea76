#pragma once
// The result board of a campaign level: parked beside the battlefield while the battle runs; once the match
// status decides the level it slides in, fades in, shows the battle statistics, turns them into gold and
// experience, stores the progress, ranks the player and offers three 3D buttons (next, replay, menu).
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Texture.h"

namespace engine {
struct AudioClip;
}

namespace game {

/// The world's result board flags.
struct ResultBoardState : engine::WorldState {
  static ResultBoardState& of(engine::World& world) { return world.state<ResultBoardState>(); }

  /// The level is over and the board must come in; set by the match status, cleared by the next board.
  bool isActiveToSlideIn = false;
  /// The W key shortcut of the board works only with the developer option (--dev).
  bool developerShortcuts = false;
};

class winPlane final : public engine::Behaviour {
 public:

  /// The result sequence has not started yet.
  bool slideFlag = true;
  /// The result sequence may still store progress; cleared once it has, so a level saves at most once.
  bool saveFlag = true;

  // Level data.
  /// Scene loaded by the next and menu buttons.
  std::string campaignMenuToLoad = "levelSelection-c#";
  std::shared_ptr<const engine::AudioClip> tapOpen;
  /// A button has been pressed; no further taps are handled.
  bool loadTapFlag = false;
  engine::Handle<engine::GameObject> scanLine;
  /// The group holding the board's texts and buttons.
  engine::Handle<engine::GameObject> holder;
  engine::Handle<engine::GameObject> xpBar;
  engine::Handle<engine::GameObject> winLoseText;
  engine::Handle<engine::GameObject> unitDestroyedText;
  engine::Handle<engine::GameObject> unitLostText;
  engine::Handle<engine::GameObject> baseConqueredText;
  engine::Handle<engine::GameObject> baseLostText;
  engine::Handle<engine::GameObject> successfullRetreatText;
  engine::Handle<engine::GameObject> moneyCollectedText;
  engine::Handle<engine::GameObject> experienceGainedText;
  engine::Handle<engine::GameObject> goldBadge;
  engine::Handle<engine::GameObject> battleDuration;
  engine::Handle<engine::GameObject> currentRankText;
  engine::Handle<engine::GameObject> experienceIntText;
  /// Its material's main texture shows the rank emblem.
  engine::Handle<engine::GameObject> rankIcon;
  engine::Handle<engine::GameObject> nextButton;
  engine::Handle<engine::GameObject> reloadButton;

  // Runtime.
  int experienceGained = 0;
  float moneyCollected = 0.0f;

  // Level data.
  /// Rank emblems by rank index 0 to 5.
  std::vector<std::shared_ptr<const engine::Texture>> rankTextures;

  // Runtime: scratch of the tap handling.
  engine::RaycastHit hitInfo;
  engine::Ray ray;
  engine::Handle<engine::GameObject> objectHit;
  /// The badge's burst has been played.
  bool animateOnce = false;
  /// The result sequence has stored this level's progress (a headless run may end from here).
  bool progressStored = false;

  // Level data.
  engine::TemplateRef particleFx;
  std::shared_ptr<const engine::AudioClip> boomFx;

  void start() override;
  void update() override;

  /// The result sequence; `_saveProgress` 1 stores progress (once per level).
  engine::Routine animateWinPlane(int _saveProgress);
  /// Handles one tap on the board's buttons.
  engine::Routine tapManager();
  void moveScanLine();
  /// The gold badge's stamp; only `_scale` is used.
  engine::Routine animateGoldBadge(glm::vec3 _pos, glm::vec3 _rot, glm::vec3 _scale);
  void playSfx(const std::shared_ptr<const engine::AudioClip>& _sfx);
  /// Switches `_Parent` and every object below it on or off, active and inactive ones alike.
  static void activateAllChildrens(engine::GameObject* _Parent, bool _Status);
  /// The level number of a scene name: its decimal digits read as one number (0 when there are none, the
  /// largest int when they do not fit).
  static int convertToInt(const std::string& stringContainingNumber);

  /// The gold of a level: the base gold of the counters, then the duration band and its clamps.
  struct Reward {
    float gold = 0.0f;
    int experience = 0;
  };
  static float baseGold(int unitDestroyed, int unitLost, int baseCaptured, int baseLost, int successfullRetreat);
  static Reward victoryReward(float baseGold, int durationSeconds, engine::Random& random);

 private:
  void savingBlock(int durationSeconds);
  static void setText(const engine::Handle<engine::GameObject>& object, const std::string& text);
};

}  // namespace game
