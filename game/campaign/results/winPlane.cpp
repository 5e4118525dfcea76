/*
 * Runs the end of a level as routines started from update. Once isActiveToSlideIn is set,
 * animateWinPlane marks the game finished, fades the board in, reads the battle counters and turns
 * them into a reward, which savingBlock adds to the stored totals. The reward travels between the
 * two in moneyCollected and experienceGained, so a bonus has to be added before savingBlock runs.
 * saveFlag limits storing to one pass, and loadTapFlag ends tap handling once tapManager has
 * accepted a button.
 */
#include "game/campaign/results/winPlane.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/campaign/FloatText.h"
#include "game/campaign/battlefield/gameManager.h"
#include "game/campaign/results/rankManager.h"
#include "game/menus/MenusState.h"
#include "game/menus/PublisherCalls.h"
#include "game/menus/TapInput.h"

namespace game {


namespace {
// Reads the colour back first so that red, green and blue keep their values; a board without a
// renderer is left alone.
void setBoardAlpha(engine::GameObject& board, float alpha) {
  if (auto* renderer = board.getComponent<engine::Renderer>()) {
    engine::Color color = renderer->material().color();
    color.a = alpha;
    renderer->material().setColor(color);
  }
}

void setColliderEnabled(engine::GameObject& board, bool on) {
  if (auto* collider = board.getComponent<engine::Collider>()) collider->setEnabled(on);
}

void setLocalY(engine::GameObject& object, float y) {
  glm::vec3 p = object.transform().localPosition();
  p.y = y;
  object.transform().setLocalPosition(p);
}
}  // namespace

void winPlane::start() {
  // The flag lives in the world, not in this object, so it is cleared here; otherwise a value left
  // set would bring the board in on the first update.
  ResultBoardState::of(world()).isActiveToSlideIn = false;
  slideFlag = true;
  loadTapFlag = false;

  transform().setPosition({-25.0f, 5.0f, 0.0f});
  if (holder) setLocalY(*holder, -1000.0f);
  activateAllChildrens(holder.get(), false);
  activateAllChildrens(xpBar.get(), false);

  // The collider stays off while the board is parked and comes back on when animateWinPlane moves
  // it into view.
  setColliderEnabled(gameObject(), false);
  experienceGained = 0;
  moneyCollected = 0.0f;
  saveFlag = true;

  if (goldBadge) {
    goldBadge->setActive(false);
    engine::Transform& badge = goldBadge->transform();
    setLocalY(*goldBadge, 1000.0f);
    const glm::vec3 angles = badge.eulerAngles();
    badge.setEulerAngles({angles.x, -45.0f, angles.z});
    badge.setLocalScale({0.7f, 0.001f, 0.7f});
  }
}

void winPlane::update() {
  const ResultBoardState& board = ResultBoardState::of(world());
  // animateWinPlane clears slideFlag before its first wait, so later frames do not start the
  // sequence again although isActiveToSlideIn stays set.
  if (board.isActiveToSlideIn && slideFlag) animateWinPlane(saveFlag ? 1 : 0);
  if (!loadTapFlag) tapManager();
  if (board.isActiveToSlideIn) moveScanLine();
  if (board.developerShortcuts && input().getKeyDown("w")) animateWinPlane(1);
}

// Weighs the counters into one amount that may be negative. For example, 20 destroyed, 5 lost, 1
// base captured, none lost and 2 retreats give 22 - 5 + 30 + 36 = 83.
float winPlane::baseGold(int unitDestroyed, int unitLost, int baseCaptured, int baseLost, int successfullRetreat) {
  float gold = static_cast<float>(unitDestroyed) * 1.1f;
  gold -= static_cast<float>(unitLost);
  gold += 30.0f * static_cast<float>(baseCaptured);
  gold -= 15.0f * static_cast<float>(baseLost);
  gold += 18.0f * static_cast<float>(successfullRetreat);
  return gold;
}

winPlane::Reward winPlane::victoryReward(float baseGold, int durationSeconds, engine::Random& random) {
  Reward reward;
  if (durationSeconds <= 60) {
    reward.experience = random.range(600, 799);
    reward.gold = baseGold * 2.0f + 220.0f;
  } else if (durationSeconds <= 150) {
    reward.experience = random.range(300, 599);
    reward.gold = baseGold * 1.3f + 100.0f;
  } else {
    reward.experience = random.range(100, 249);
    reward.gold = baseGold * 1.05f;
  }
  // Only a result below zero is replaced: a base of -120 in the fastest band gives -240 + 220 =
  // -20 and so becomes a small random sum, while exactly zero stays zero.
  if (reward.gold < 0.0f) reward.gold = static_cast<float>(random.range(10, 69));
  // An amount over the cap lands a random 5 to 74 below 1200. The record and badge bonuses are
  // added later by animateWinPlane, so the final sum can still exceed 1200.
  if (reward.gold > 1200.0f) reward.gold = 1200.0f - static_cast<float>(random.range(5, 74));
  return reward;
}

engine::Routine winPlane::animateWinPlane(int _saveProgress) {
  // The progress of a level is stored once, however often the sequence runs.
  if (_saveProgress == 1) {
    // The first saving run uses up saveFlag before any wait, so a second run started during the
    // fade is already downgraded to one that only shows results.
    if (saveFlag) saveFlag = false;
    else _saveProgress = 0;
  }

  slideFlag = false;
  CampaignState::of(world()).GameIsFinished = true;
  transform().setPosition({0.0f, 5.0f, 0.0f});
  setBoardAlpha(gameObject(), 0.0f);
  setColliderEnabled(gameObject(), true);
  float t = 0.0f;
  do {
    // Alpha grows by 0.9 per second, so the fade lasts about 1.1 seconds of frame time. The last
    // step can overshoot 1, which is why alpha is set to exactly 1 after the loop.
    t += time().deltaTime() * 0.9f;
    setBoardAlpha(gameObject(), t);
    co_await engine::nextFrame();
  } while (t < 1.0f);

  setBoardAlpha(gameObject(), 1.0f);
  if (holder) setLocalY(*holder, 1000.0f);
  activateAllChildrens(holder.get(), true);
  activateAllChildrens(xpBar.get(), true);

  const CampaignState& status = CampaignState::of(world());
  // Rounding up means a battle of 60.2 seconds counts as 61 in the display, the reward band, the
  // record and the gold time alike; 95 seconds is shown as "01 : 35".
  const int L = static_cast<int>(std::ceil(status.gameFinishTime));
  char duration[48];
  std::snprintf(duration, sizeof duration, "%02d : %02d", L / 60, L % 60);
  setText(battleDuration, duration);

  setText(unitDestroyedText, std::to_string(status.unitDestroyed));
  setText(unitLostText, std::to_string(status.unitLost));
  setText(baseConqueredText, std::to_string(status.baseCaptured));
  setText(baseLostText, std::to_string(status.baseLost));
  setText(successfullRetreatText, std::to_string(status.successfullRetreat));

  const float G = baseGold(status.unitDestroyed, status.unitLost, status.baseCaptured,
                           status.baseLost, status.successfullRetreat);

  if (status.winOrLose == "WIN") {
    setText(winLoseText, "You Win");
    const Reward reward = victoryReward(G, L, random());
    moneyCollected = reward.gold;
    experienceGained = reward.experience;
    // A win that may not store leaves before the record, the badge, the reward texts and
    // savingBlock, so those keep what the storing run produced.
    if (_saveProgress != 1) co_return;

    const std::string& sceneName = scenes().activeScene().name;
    // Everything without "Two" in its name falls to campaign 1, including scenes of neither
    // campaign, so campaignLevel has to guard the record and progress keys below.
    const int campaign = sceneName.find("Two") != std::string::npos ? 2 : 1;
    if (sceneName.find("One") != std::string::npos) engine::log::info("currentCampaignID is: 1");
    if (sceneName.find("Two") != std::string::npos) engine::log::info("currentCampaignID is: 2");
    const int level = convertToInt(sceneName);
    // A battle outside the two campaigns (the endless one) has no record and moves no campaign on.
    const bool campaignLevel = sceneName.find("One") != std::string::npos || sceneName.find("Two") != std::string::npos;

    const std::string recordKey =
        "userRecord_Level_" + std::to_string(level) + "_Campaign_" + std::to_string(campaign);
    const float record = campaignLevel ? prefs().getFloat(recordKey) : 0.0f;
    // A record of 0 counts as no record yet. Otherwise the time must be strictly shorter, so
    // equalling the record earns no bonus.
    if (campaignLevel && (record == 0.0f || static_cast<float>(L) < record)) {
      prefs().setFloat(recordKey, static_cast<float>(L));
      moneyCollected += static_cast<float>(random().range(100, 199));
      experienceGained += random().range(50, 199);
    }

    if (L <= prefs().getInt("tmpLevelGoldTime")) {
      moneyCollected += static_cast<float>(random().range(200, 399));
      experienceGained += random().range(150, 299);
      animateGoldBadge(transform().localPosition(), transform().localEulerAngles(), transform().localScale());
    }

    setText(experienceGainedText, std::to_string(experienceGained));
    setText(moneyCollectedText, floatText(moneyCollected));

    const std::string progressKey = "playerLevelForCampaign_" + std::to_string(campaign);
    // Progress only moves forward and stops at 10. With 3 stored, winning level 3 stores 4,
    // winning level 2 changes nothing, and winning level 10 stores 10.
    if (campaignLevel && level >= prefs().getInt(progressKey)) prefs().setInt(progressKey, std::min(level + 1, 10));
    savingBlock(L);
    progressStored = true;
  } else {
    setText(winLoseText, "You Have Been Defeated !!");
    if (nextButton) nextButton->setActive(false);
    if (reloadButton) reloadButton->transform().setLocalPosition({6.145f, 0.0f, -4.35f});
    moneyCollected = 0.0f;
    experienceGained = random().range(10, 99);
    setText(experienceGainedText, std::to_string(experienceGained));
    setText(moneyCollectedText, floatText(moneyCollected));
    // A defeat still adds its experience and battle counters to the totals, but touches neither
    // the record nor the campaign progress.
    if (_saveProgress == 1) {
      savingBlock(L);
      progressStored = true;
    }
  }
}

void winPlane::savingBlock(int durationSeconds) {
  // The played time is already counted by the match status as the level runs.
  (void)durationSeconds;
  engine::Prefs& store = prefs();
  const CampaignState& status = CampaignState::of(world());
  // The new total is worked out before "userExperience" is written below. Moving that write above
  // this line would count the gain twice in the rank and in the text shown.
  const int experienceTotal = store.getInt("userExperience") + experienceGained;
  setText(experienceIntText, std::to_string(experienceTotal));
  // This has to come before the two reads that follow, because it writes the "currentRank" and
  // "rankIndex" they fetch.
  rankManager::updateRankState(world(), experienceTotal);
  setText(currentRankText, store.getString("currentRank"));
  const int rankIndex = store.getInt("rankIndex");
  // The bounds check lets a level supply fewer textures than ranks; the icon then keeps the
  // texture it has.
  if (rankIcon && rankIndex >= 0 && rankIndex < static_cast<int>(rankTextures.size()))
    if (auto* renderer = rankIcon->getComponent<engine::Renderer>())
      renderer->material().setMainTexture(rankTextures[static_cast<std::size_t>(rankIndex)]);

  // Money is kept as a whole number, so the fraction is dropped: 207.9 adds 207.
  store.setInt("userMoney", store.getInt("userMoney") + engine::maths::toIntTowardZero(moneyCollected));
  store.setInt("userExperience", store.getInt("userExperience") + experienceGained);
  store.setInt("totalUnitDestroyed", store.getInt("totalUnitDestroyed") + status.unitDestroyed);
  store.setInt("totalUnitLost", store.getInt("totalUnitLost") + status.unitLost);
  store.setInt("totalCapturedBase", store.getInt("totalCapturedBase") + status.baseCaptured);
  store.setInt("totalLostBase", store.getInt("totalLostBase") + status.baseLost);
  store.setInt("totalRetreat", store.getInt("totalRetreat") + status.successfullRetreat);
}

// Ends at once unless a tap hits one of three objects, recognised by name. An accepted tap gives
// feedback, waits for the fade and then changes scene.
engine::Routine winPlane::tapManager() {
  glm::vec2 point;
  if (!tapThisFrame(input(), point)) co_return;
  engine::GameObject* hit = objectUnderPoint(world(), point, &ray, &hitInfo);
  if (!hit) co_return;
  objectHit = hit;

  enum class Choice { Next, Replay, Menu };
  Choice choice;
  if (hit->name() == "__nextLevel") choice = Choice::Next;
  else if (hit->name() == "__reloadLevel") choice = Choice::Replay;
  else if (hit->name() == "__backToMenu") choice = Choice::Menu;
  else co_return;

  // Set before the wait so that update stops calling this method; a second tap during the delay
  // would otherwise start another scene load.
  loadTapFlag = true;
  hit->transform().setLocalScale({3.75f, 0.001f, 1.55f});
  MenusState::of(world()).canFade = true;
  playSfx(tapOpen);
  co_await engine::waitSeconds(1.5);

  publisher_calls::interstitial(world());
  // The decision rests on the stored choice, so the tapped object is not needed after the wait.
  // Next and Menu share one destination.
  if (choice == Choice::Replay) scenes().loadScene(scenes().activeScene().name);
  else scenes().loadScene(campaignMenuToLoad);
}

void winPlane::moveScanLine() {
  if (!scanLine) return;
  engine::Transform& line = scanLine->transform();
  glm::vec3 p = line.localPosition();
  p.z += time().deltaTime() * 0.15f;
  // Jumps back to the start instead of reversing; one pass from -0.7 to 0.7 takes about 9.3
  // seconds.
  if (p.z > 0.7f) p.z = -0.7f;
  line.setLocalPosition(p);
}

// Shrinks the badge from the board's x and z scale to 0.2 and 0.4 while turning it from 330 to 180
// degrees, in about 0.8 seconds. The y scale is carried over unchanged.
engine::Routine winPlane::animateGoldBadge(glm::vec3 _pos, glm::vec3 _rot, glm::vec3 _scale) {
  (void)_pos;
  (void)_rot;
  if (!goldBadge) co_return;
  goldBadge->setActive(true);
  float t = 0.0f;
  do {
    // Checked again each frame, since the badge may have been removed while the routine was
    // waiting.
    if (!goldBadge) co_return;
    engine::Transform& badge = goldBadge->transform();
    t += time().deltaTime() * 1.25f;
    const glm::vec3 scale = badge.localScale();
    badge.setLocalScale({engine::maths::smoothStep(_scale.x, 0.2f, t), scale.y, engine::maths::smoothStep(_scale.z, 0.4f, t)});
    const glm::vec3 angles = badge.eulerAngles();
    badge.setEulerAngles({angles.x, engine::maths::smoothStep(330.0f, 180.0f, t), angles.z});
    // The sound and particles fire near the end of the turn, at the first angle of 200 or less.
    // Later frames also meet that test, so animateOnce holds the effect to one burst.
    if (badge.eulerAngles().y <= 200.0f && !animateOnce) {
      playSfx(boomFx);
      if (particleFx) world().instantiate(*particleFx, badge.position(), transform().rotation());
      animateOnce = true;
    }
    co_await engine::nextFrame();
  } while (t < 1.0f);
}

void winPlane::playSfx(const std::shared_ptr<const engine::AudioClip>& _sfx) {
  auto* source = gameObject().getComponent<engine::AudioSource>();
  if (!source) return;
  source->clip = _sfx;
  if (!source->isPlaying()) source->play();
}

void winPlane::activateAllChildrens(engine::GameObject* _Parent, bool _Status) {
  if (!_Parent) return;
  _Parent->setActive(_Status);
  // The loop walks its own copy of the child list, so changes made to the hierarchy during the
  // switching cannot invalidate it.
  const std::vector<engine::Transform*> children = _Parent->transform().children();
  for (engine::Transform* child : children) activateAllChildrens(&child->gameObject(), _Status);
}

// Digits are joined even when other characters separate them, so "a1b2" gives 12. The limit is
// tested after each digit, which keeps the wider accumulator from overflowing on long names.
int winPlane::convertToInt(const std::string& stringContainingNumber) {
  long long value = 0;
  bool any = false;
  for (char c : stringContainingNumber) {
    if (c < '0' || c > '9') continue;
    any = true;
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  }
  return any ? static_cast<int>(value) : 0;
}

// A missing object or text component is skipped, so a board may leave out any of its fields.
void winPlane::setText(const engine::Handle<engine::GameObject>& object, const std::string& text) {
  if (!object) return;
  if (auto* mesh = object->getComponent<engine::TextMesh>()) mesh->text = text;
}

}  // namespace game
