/*
 * Decides when a reward chest may be shown and which of two panels shows it. An offer passes
 * gateOpen, then showNow activates the panel for the current orientation, remembers it as
 * currentChestPanel and uses up the limits; hiding works on that remembered panel. Rewards are
 * written onto the panel beforehand and run by ChestPanel when the chest opens. One manager per
 * world is registered in AdModuleManagerState, and ChestPanel reads its advert switch from there.
 */
#include "game/publisher/AdModuleManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/prefs/Prefs.h"
#include "game/publisher/ADButton.h"
#include "game/publisher/ChestPanel.h"

namespace Orvo::AdModule {

namespace {

// Written by showNow and read by gateOpen. With a different text, installations that have already
// used their single showing would be offered the chest again.
constexpr const char* kShownKey = "HasBeenShowChestPanel";

const char* boolText(bool value) { return value ? "True" : "False"; }

/// A decimal number with optional surrounding spaces and sign; nothing when the text is not one.
std::optional<float> parseDecimal(const std::string& text) {
  auto begin = text.begin();
  auto end = text.end();
  while (begin != end && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
  while (end != begin && std::isspace(static_cast<unsigned char>(*(end - 1)))) --end;
  // std::from_chars does not accept a leading plus sign, so it is skipped by hand.
  if (begin != end && *begin == '+') ++begin;
  // Has to come before the dereference below, which is not allowed on an empty range.
  if (begin == end) return std::nullopt;
  float value = 0.0f;
  const char* first = &*begin;
  const char* last = first + (end - begin);
  const auto [ptr, ec] = std::from_chars(first, last, value);
  // The whole text must be used up: " +1.5 " gives 1.5, while "3s" gives nothing. The finite test
  // turns away "inf" and "nan", which from_chars would parse.
  if (ec != std::errc() || ptr != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

AdModuleManager& AdModuleManager::Instance(engine::World& world) {
  AdModuleManagerState& state = AdModuleManagerState::of(world);
  if (AdModuleManager* live = state.instance.get()) return *live;
  world.createObject("AdModuleManager").addComponent<AdModuleManager>();
  // Relies on awake having registered the new component by the time addComponent returns.
  return *state.instance;
}

void AdModuleManager::awake() {
  engine::Handle<AdModuleManager>& instance = AdModuleManagerState::of(world()).instance;
  if (instance && instance.get() != this) {
    // Removes just this component; its object and the other components on it stay.
    world().destroy(*this);
    return;
  }
  instance = engine::Handle<AdModuleManager>(this);
}

void AdModuleManager::start() {
  auto& bridge = engine::HostBridge::of(world());
  if (bridge.connected()) {
    const auto answer = bridge.instanceBool("EnableAD");
    // If the host gives no answer, EnableAD keeps its value, false by default, and the failure is
    // logged.
    if (answer) {
      EnableAD = *answer.value;
      engine::log::info(std::string("获取 EnableAD:") + boolText(EnableAD));
    } else {
      engine::log::error(answer.failure);
    }
  }
  engine::log::info(std::string("EnableAD : ") + boolText(EnableAD));
  // The limits are tested after the 3 seconds, when the call runs, unlike in
  // ShowChestPanel(float).
  if (showChestOnGameStart) invoke([this] { ShowChestPanel(); }, 3.0f);
}

void AdModuleManager::fixedUpdate() {
  // May end slightly below zero, which gateOpen treats as elapsed.
  if (chestCDTimer > 0.0f) chestCDTimer -= time().deltaTime();
}

// A limit counts only while its own option is on; with all three off the gate is open.
bool AdModuleManager::gateOpen() const {
  if (activeByEnableAD && !EnableAD) return false;
  if (showChestOnlyOnce && prefs().getInt(kShownKey) == 1) return false;
  if (showChestHaveCD && chestCDTimer > 0.0f) return false;
  return true;
}

void AdModuleManager::ShowChestPanel() {
  if (gateOpen()) showNow();
}

void AdModuleManager::ShowChestPanel(float delayTime) {
  if (gateOpen()) showAfter(delayTime);
}

engine::Routine AdModuleManager::showAfter(float delayTime) {
  co_await engine::waitSeconds(delayTime);
  showNow();
}

void AdModuleManager::showNow() {
  ChestPanel* panel = panelForOrientation();
  // With no panel for this orientation nothing is recorded, so neither the single showing nor the
  // cool-down is spent.
  if (!panel) return;
  currentChestPanel = engine::Handle<ChestPanel>(panel);
  panel->gameObject().setActive(true);
  if (showChestOnlyOnce) prefs().setInt(kShownKey, 1);
  if (showChestHaveCD) chestCDTimer = showChestCD;
}

ChestPanel* AdModuleManager::panelForOrientation() const {
  // Portrait alone selects chestPanel_V; other values, the default Unknown included, select
  // chestPanel_H.
  return ScreenOrientation() == engine::ScreenOrientation::Portrait ? chestPanel_V.get() : chestPanel_H.get();
}

engine::ScreenOrientation AdModuleManager::ScreenOrientation() const {
  if (engine::HostBridge::of(world()).connected()) return engine::QualitySettings::of(world()).deviceOrientation();
  return debugScreenOrientation;
}

void AdModuleManager::HideChestPanel(const std::string& para) {
  const auto seconds = parseDecimal(para);
  if (!seconds) {
    engine::log::error("FormatException: HideChestPanel(\"" + para + "\") 不是数字");
    if (ChestPanel* panel = currentChestPanel.get()) panel->gameObject().setActive(false);
    return;
  }
  hideAfter(*seconds);
}

engine::Routine AdModuleManager::hideAfter(float seconds) {
  co_await engine::waitSeconds(seconds);
  // The panel is read after the wait, so this hides whichever one is current by then.
  if (ChestPanel* panel = currentChestPanel.get()) panel->gameObject().setActive(false);
}

void AdModuleManager::SetEnableAD(const std::string& value) {
  std::string lower = value;
  // The unsigned char parameter matters: std::tolower is undefined for negative char values.
  // Spaces are not trimmed, so "TRUE" switches adverts on and " true" does not.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  EnableAD = lower == "true";
}

void AdModuleManager::AddChestPanelReward(game::OwnedAction action, const std::string& rewardText) {
  // The reward goes to the panel for the orientation at this moment; the other panel keeps what it
  // had.
  ChestPanel* panel = panelForOrientation();
  if (!panel) return;
  panel->videoRewardAction = std::move(action);
  panel->rewardString = rewardText;
}

void AdModuleManager::AddChestPanelReward(const std::vector<engine::Handle<game::ADButton>>& ADButtons,
                                          const std::string& rewardText) {
  AddChestPanelReward(game::OwnedAction(*this,
                                        [this, ADButtons] {
                                          for (const auto& handle : ADButtons) {
                                            game::ADButton* button = handle.get();
                                            // Tested when the chest opens, not when the reward is
                                            // registered. With the first of three buttons already
                                            // hidden, the second is unlocked and the return ends
                                            // the search; with none active, nothing is granted.
                                            if (!button || !button->gameObject().activeSelf()) continue;
                                            prefs().setInt(button->key, 1);
                                            button->gameObject().setActive(false);
                                            return;
                                          }
                                        }),
                      rewardText);
}

}  // namespace Orvo::AdModule
