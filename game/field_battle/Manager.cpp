/*
 * Referees the field battle. Starting finds the interface objects by name, clears the shared
 * results and records each side's initial castle strength. Every update then measures the castles,
 * checks for defeat and victory, and opens the matching panel, while button actions only change
 * state that a later update or draw picks up. The results live in FieldBattleState, so soldiers
 * and controls can read them.
 */
#include "game/field_battle/Manager.h"

#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StateHash.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field_battle/Castle.h"
#include "game/field_battle/FieldAds.h"
#include "game/field_battle/FieldBattleState.h"
#include "game/menus/DecimalText.h"
#include "game/menus/GameSpeed.h"

namespace game {

namespace {

void setText(engine::GameObject* object, const std::string& value) {
  if (!object) return;
  if (auto* text = object->getComponentInChildren<engine::Text>(true)) text->text = value;
}

void setFill(engine::GameObject* object, float amount) {
  if (!object) return;
  if (auto* image = object->getComponent<engine::Image>()) image->fillAmount = amount;
}

bool shown(const engine::Handle<engine::GameObject>& object) { return object && object->activeSelf(); }

// Destroyed castles add nothing: lives of 50 and -10 give 50, not 40, so overkill on one castle
// does not weaken another.
float sumOfLives(engine::World& world, std::string_view tag) {
  float sum = 0.0f;
  for (engine::GameObject* object : world.findGameObjectsWithTag(tag))
    if (auto* castle = object->getComponent<Castle>())
      if (castle->lives > 0.0f) sum += castle->lives;
  return sum;
}

}  // namespace

void Manager::awake() {
  // The hash covers what decides the result, with the clock added in rounded form.
  world().addStateHashSource(*this, [this](engine::StateHasher& h) {
    const FieldBattleState& state = FieldBattleState::of(world());
    h.addRounded(time);
    h.add(state.enemiesKilled);
    h.add(state.gold);
    h.add(state.gameOver);
    h.add(state.victory);
  });
}

void Manager::start() {
  engine::World& w = world();
  FieldBattleState& state = FieldBattleState::of(w);
  // The battle runs at the player's game speed.
  applyGameSpeed(w);
  characterButtons = w.find("Character panel");
  showHideUnitsButton = w.find("Show/hide units");
  showHideMinimapButton = w.find("Show/hide minimap");
  playerCastleStrengthText = w.find("Player castle strength text");
  enemyCastleStrengthText = w.find("Enemy castle strength text");
  playerCastleStrengthBar = w.find("Player castle strength bar");
  enemyCastleStrengthBar = w.find("Enemy castle strength bar");
  GameOverMenu = w.find("Game over panel");
  VictoryMenu = w.find("Victory panel");
  GamePanel = w.find("Game panel");
  if (GameOverMenu) GameOverMenu->setActive(false);
  if (VictoryMenu) VictoryMenu->setActive(false);
  state.gameOver = false;
  state.victory = false;
  state.enemiesKilled = 0;
  // An empty box keeps pointerOverInterface() from claiming taps for the map until the first
  // update sets it.
  state.minimapBox = glm::vec4(0.0f);

  // The starting strengths are the divisors of the bars, so the castles must be measured before
  // they are copied.
  GetCastleStrength();
  playerCastleStrengthStart = playerCastleStrength;
  enemyCastleStrengthStart = enemyCastleStrength;

  missionPanel = w.find("Mission");
  setText(missionPanel.get(), missionText());
}

std::string Manager::missionText() const {
  // Castle destruction takes precedence in the text, even when a kill count or a time is set as
  // well.
  if (destroyCastle) return "Destroy the enemy castles";
  const std::string kills = std::to_string(killEnemies), seconds = std::to_string(timeSeconds);
  if (killEnemies > 0 && timeSeconds > 0)
    return "- Kill " + kills + " enemies. \n- Battle at least " + seconds + " seconds.";
  if (killEnemies > 0) return "Kill " + kills + " enemies.";
  if (timeSeconds > 0) return "Battle at least " + seconds + " seconds.";
  return {};
}

void Manager::GetCastleStrength() {
  enemyCastleStrength = sumOfLives(world(), "Enemy Castle");
  playerCastleStrength = sumOfLives(world(), "Player Castle");
}

void Manager::update() {
  engine::World& w = world();
  FieldBattleState& state = FieldBattleState::of(w);

  GetCastleStrength();
  // The cast drops the fraction, so a castle with 0.5 lives left reads "0" although its side still
  // stands.
  setText(playerCastleStrengthText.get(), std::to_string(static_cast<int>(playerCastleStrength)));
  setText(enemyCastleStrengthText.get(), std::to_string(static_cast<int>(enemyCastleStrength)));
  // A side that started without castles shows an empty bar.
  setFill(enemyCastleStrengthBar.get(),
          enemyCastleStrengthStart > 0.0f ? enemyCastleStrength / enemyCastleStrengthStart : 0.0f);
  setFill(playerCastleStrengthBar.get(),
          playerCastleStrengthStart > 0.0f ? playerCastleStrength / playerCastleStrengthStart : 0.0f);

  // Counts scaled game time, so a pause adds nothing and double speed reaches the time goal in
  // half the real time.
  time += w.time().deltaTime();

  // Strength is also zero when a side has no castles, so a level without a player castle is lost
  // at its first update.
  if (playerCastleStrength <= 0.0f) {
    w.time().setTimeScale(0.0f);
    state.gameOver = true;
  }
  // Destroying the castles wins only when it is the level's goal; otherwise it just empties the
  // enemy's bar.
  const bool castlesDown = enemyCastleStrength <= 0.0f && destroyCastle;
  // When both goals are set, both must be met: with 20 kills and 60 seconds, 25 kills at 40
  // seconds is not yet a win. The two tests below need the other goal to be unset, so they cannot
  // cut this one short.
  const bool killsAndTime = killEnemies > 0 && state.enemiesKilled >= killEnemies && timeSeconds > 0 &&
                            time > static_cast<float>(timeSeconds);
  const bool timeOnly = timeSeconds > 0 && killEnemies <= 0 && time > static_cast<float>(timeSeconds);
  const bool killsOnly = killEnemies > 0 && timeSeconds <= 0 && state.enemiesKilled >= killEnemies;
  if (castlesDown || killsAndTime || timeOnly || killsOnly) {
    w.time().setTimeScale(0.0f);
    state.victory = true;
  }

  // The flag stays set, so the panel's own state is what limits the opening and its advert to one
  // time while the panel remains up.
  if (state.gameOver && GameOverMenu && !GameOverMenu->activeSelf()) {
    GameOverMenu->setActive(true);
    requestInterstitial(w);
  }
  // The same guard keeps the unlock from running every frame after a win.
  if (state.victory && VictoryMenu && !VictoryMenu->activeSelf()) {
    VictoryMenu->setActive(true);
    unlockNextLevel();
  }

  // Worked out after the result panels have been opened, so the map and its tap area vanish in the
  // same frame.
  const bool mapShown = minimapShown();
  if (Minimap) Minimap->setActive(mapShown);
  const engine::Rect box = minimapRect();
  // The drawing rectangle is measured from the top, the pointer from the bottom. On a 1000 by 500
  // screen the map has y = 345 and height 155, so its bottom edge becomes 500 - 345 - 155 = 0.
  state.minimapBox = mapShown ? glm::vec4(box.x, w.input().screenSize().y - box.y - box.height, box.width, box.height)
                              : glm::vec4(0.0f);
  if (GamePanel) GamePanel->setActive(!shown(GameOverMenu) && !shown(VictoryMenu));
}

// Moves the saved progress forward after a win. The levels are stored as decimal text, so they are
// parsed before being compared.
void Manager::unlockNextLevel() {
  engine::Prefs& store = prefs();
  const std::string unlocked = store.getString("VexUnlockedLevel");
  const std::string current = store.getString("VexCurrentLevel");
  if (!unlocked.empty() && !current.empty()) {
    const std::optional<int> u = decimalInt(unlocked), c = decimalInt(current);
    // An unreadable saved level ends the unlock here, without the advert.
    if (!u || !c) return;
    // Only winning the newest level opens another: with 3 unlocked, winning 3 stores 4, while
    // replaying 2 changes nothing.
    if (*c >= *u) store.setString("VexUnlockedLevel", std::to_string(*u + 1));
  }
  // With no saved progress the first win opens level 2, whichever level was played.
  if (unlocked.empty()) store.setString("VexUnlockedLevel", "2");
  store.flush();
  requestInterstitial(world());
}

// Shared by update() and onGUI(), so the drawn box and the area that blocks taps follow the same
// conditions.
bool Manager::minimapShown() const {
  engine::World& w = world();
  const FieldBattleState& state = FieldBattleState::of(w);
  const bool startMenuOpen = state.StartMenu && state.StartMenu->activeSelf();
  const bool settingsOpen = state.settingsMenu && state.settingsMenu->activeSelf();
  return showMinimap && !startMenuOpen && !settingsOpen && !shown(GameOverMenu) && !shown(VictoryMenu);
}

engine::Rect Manager::minimapRect() const {
  const glm::vec2 screen = world().input().screenSize();
  // Fractions of the screen that add up to 1 on each axis, 0.795 + 0.205 and 0.69 + 0.31, so the
  // map fills the top right corner at any resolution.
  return engine::Rect(0.795f * screen.x, 0.69f * screen.y, 0.205f * screen.x, 0.31f * screen.y);
}

void Manager::onGUI() {
  if (minimapShown()) engine::gui::box(world(), minimapRect(), "", minimap);
}

void Manager::startGame() {
  playSfx(menuTapSfx);
  // The menu's children are hidden one by one, while the menu object itself keeps its active
  // state.
  if (engine::GameObject* menu = FieldBattleState::of(world()).StartMenu.get())
    for (engine::Transform* child : menu->transform().children()) child->gameObject().setActive(false);
  applyGameSpeed(world());
}

void Manager::openMissionPanel() {
  playSfx(menuTapSfx);
  if (missionPanel) missionPanel->setActive(true);
}

void Manager::endGame() {
  playSfx(menuTapSfx);
  scenes().loadScene("menu");
}

// Sets the same state as losing all castles, so the next update opens the defeat panel by the
// usual path.
void Manager::surrender() {
  world().time().setTimeScale(0.0f);
  FieldBattleState::of(world()).gameOver = true;
}

void Manager::showHideUnits() {
  if (!characterButtons) return;
  characterButtons->setActive(!characterButtons->activeSelf());
  setText(showHideUnitsButton.get(), characterButtons->activeSelf() ? "-" : "+");
}

// Only the flag and caption change here; the next update applies the flag to the map object and
// tap box.
void Manager::showHideMinimap() {
  showMinimap = !showMinimap;
  setText(showHideMinimapButton.get(), showMinimap ? "-" : "+");
}

// The sound is skipped when this object has no audio source. A source that is still playing is not
// started again.
void Manager::playSfx(std::shared_ptr<const engine::AudioClip> clip) {
  auto* source = gameObject().getComponent<engine::AudioSource>();
  if (!source) return;
  source->clip = std::move(clip);
  if (!source->isPlaying()) source->play();
}

}  // namespace game
