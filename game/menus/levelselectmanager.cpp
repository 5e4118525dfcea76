/*
 * Runs the level selection from opening to battle start. awake resets time, sound and view; start
 * finds out whether the battle scene exists, keeps the answer in battleOpen and may offer the
 * chest. battleOpen then decides whether the note shows, whether the lock buttons respond and
 * whether StarGame does anything. StarGame saves the chosen level and hands over to loadLevel,
 * which feeds the progress bar and brings the list back if loading fails.
 */
#include "game/menus/levelselectmanager.h"


#include "engine/audio/AudioSource.h"
#include "engine/core/Maths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/WorldState.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/campaign/FloatText.h"
#include "game/menus/DecimalText.h"
#include "game/menus/LockUnlockButton.h"
#include "game/menus/MenuFlow.h"
#include "game/menus/MenuSound.h"
#include "game/menus/MenusState.h"
#include "game/menus/PublisherCalls.h"

namespace game {

namespace {
constexpr const char* kBattleScene = "GameScene";

// When this world's level selection last offered the chest, so that coming back does not offer it again.
struct ChestOfferState : engine::WorldState {
  static ChestOfferState& of(engine::World& world) { return world.state<ChestOfferState>(); }
  double offeredAt = -1.0;
};
}  // namespace

void levelselectmanager::awake() {
  time().setTimeScale(1.0f);
  engine::AudioListener::setVolume(world(), 1.0f);
  objectTapped = nullptr;
  prefs().setInt("soundEnabled", 1);
  showLevels(true);
}

// The list and the loading bar are always set to opposite states, so one call switches the view
// either way.
void levelselectmanager::showLevels(bool levels) {
  if (LevelSlider) LevelSlider->setActive(levels);
  if (LoadingBar) LoadingBar->gameObject().setActive(!levels);
}

void levelselectmanager::start() {
  engine::QualitySettings::of(world()).sleepTimeout = engine::QualitySettings::kNeverSleep;
  battleOpen = sceneExists(world(), kBattleScene);
  if (battleNote) battleNote->setActive(!battleOpen);
  // Needs battleOpen, so it must follow the scene check above.
  closeLevelsWithoutBattle();
  ChestOfferState& chest = ChestOfferState::of(world());
  const double now = time().realtimeSinceStartup();
  // A negative time means nothing has been offered in this world yet. With a chestCoolDown of 60,
  // an offer made at second 100 is repeated on a visit at second 160 or later.
  if (chest.offeredAt < 0.0 || now - chest.offeredAt >= chestCoolDown) {
    // Stored when the offer is made, not when it is accepted, so an ignored chest also starts the
    // cool-down.
    chest.offeredAt = now;
    publisher_calls::offerChest(world(), *this, [this] { unlockNextLevel(); }, "恭喜你解锁新关卡", 0.3f);
  }
}

void levelselectmanager::unlockNextLevel() {
  const std::string stored = prefs().getString("VexUnlockedLevel");
  const std::string current = stored.empty() ? "1" : stored;
  // An empty entry counts as level 1, as does text that yields no number, so the first unlock
  // stores "2"; a stored "4" becomes "5".
  const int level = decimalInt(current).value_or(1);
  prefs().setString("VexUnlockedLevel", std::to_string(level + 1));
  prefs().flush();
  for (LockUnlockButton* button : world().findObjectsOfType<LockUnlockButton>()) button->UpdateLock();
  // Comes after UpdateLock, so that without a battle scene the buttons end up disabled whatever
  // the update did to them.
  closeLevelsWithoutBattle();
}

void levelselectmanager::closeLevelsWithoutBattle() {
  if (battleOpen) return;
  for (LockUnlockButton* lock : world().findObjectsOfType<LockUnlockButton>())
    if (auto* button = lock->gameObject().getComponent<engine::Button>()) button->interactable = false;
}

void levelselectmanager::update() {
  if (input().getKey("escape")) quitLevel("menu");
}

void levelselectmanager::StarGame(const std::string& currentLevel) {
  if (!battleOpen) return;
  showLevels(false);
  // Every level loads the same battle scene, so this key is what records the choice; it is written
  // before the load begins.
  prefs().setString("VexCurrentLevel", currentLevel);
  loadLevel(kBattleScene);
}

void levelselectmanager::home() {
  publisher_calls::showNative(world());
  scenes().loadScene("menu");
}

// Progress of 0.9 already fills the bar: 0.45 gives 0.5, and anything from 0.9 up is held at 1.
float levelselectmanager::barValue(float loadProgress) { return engine::maths::clamp(loadProgress / 0.9f, 0.0f, 1.0f); }

std::string levelselectmanager::progressLabel(float value) { return floatText(value * 100.0f) + "%"; }

// Takes the name by value because the routine outlives the call; a reference could dangle after
// the first wait.
engine::Routine levelselectmanager::loadLevel(std::string _level) {
  playSfx(menuTapSfx);
  std::shared_ptr<engine::AsyncLoad> load = scenes().loadSceneAsync(_level);
  // A scene that cannot be loaded leaves the level selection as it was.
  if (!load) {
    showLevels(true);
    co_return;
  }
  while (!load->isDone()) {
    const float p = barValue(load->progress());
    if (LoadingBar) LoadingBar->setValue(p);
    if (progressText) progressText->text = progressLabel(p);
    co_await engine::nextFrame();
  }
  // The loop also ends for a load that failed, and the level list then replaces the loading bar.
  if (load->failed()) showLevels(true);
}

engine::Routine levelselectmanager::quitLevel(std::string _level) {
  playSfx(menuTapSfx);
  // Raises the shared fade flag half a second before the scene is loaded.
  MenusState::of(world()).canFade = true;
  co_await engine::waitSeconds(0.5);
  scenes().loadScene(_level);
}

void levelselectmanager::playSfx(const std::shared_ptr<const engine::AudioClip>& _sfx) {
  playOnOwnSource(gameObject(), _sfx);
}

}  // namespace game
