/*
 * Stores the battle speed and turns it into a time scale; stepping and applying both read it
 * through gameSpeed(), so an out-of-range value acts as 1 there too.
 */
#include "game/menus/GameSpeed.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"

namespace game {

namespace {
constexpr const char* kSpeedKey = "gameSpeed";
}  // namespace

int gameSpeed(engine::World& world) {
  const int saved = world.prefs().getInt(kSpeedKey, 1);
  return saved >= 1 && saved <= kMaxGameSpeed ? saved : 1;
}

int cycleGameSpeed(engine::World& world) {
  // At the maximum, 3 % 3 + 1 wraps to 1.
  const int next = gameSpeed(world) % kMaxGameSpeed + 1;
  world.prefs().setInt(kSpeedKey, next);
  return next;
}

void applyGameSpeed(engine::World& world) { world.time().setTimeScale(static_cast<float>(gameSpeed(world))); }

std::string gameSpeedCaption(int speed) { return std::to_string(speed) + "\xC3\x97"; }

}  // namespace game
