#include "game/field_battle/autoplay/FieldRun.h"

#include <charconv>
#include <string>

#include "engine/audio/SoundVoices.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/field_battle/FieldBattleState.h"
#include "game/field_battle/Manager.h"
#include "game/field_battle/autoplay/FieldAutoplayer.h"
#include "game/menus/DecimalText.h"

namespace game {

namespace {

struct FieldRunState : engine::WorldState {
  static FieldRunState& of(engine::World& w) { return w.state<FieldRunState>(); }
  bool untilDecided = false;
  double maxGameSeconds = -1.0;
  // Frames since the battle was first seen decided; -1 while it is not.
  int decidedFrames = -1;
};

std::string number(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The level as the level selection leaves it: current, and unlocked at least that far.
void chooseFieldLevel(engine::World& world, int level) {
  engine::Prefs& store = world.prefs();
  store.setString("VexCurrentLevel", std::to_string(level));
  const int unlocked = decimalInt(store.getString("VexUnlockedLevel", "1")).value_or(1);
  if (unlocked < level) store.setString("VexUnlockedLevel", std::to_string(level));
}

}  // namespace

void writeFieldReport(engine::World& world, std::ostream& out) {
  const Manager* manager = world.findObjectOfType<Manager>();
  if (!manager) return;
  const FieldBattleState& state = FieldBattleState::of(world);
  out << "report: victory=" << (state.victory ? 1 : 0) << "\n";
  out << "report: gameOver=" << (state.gameOver ? 1 : 0) << "\n";
  out << "report: battleTime=" << number(manager->time) << "\n";
  out << "report: enemiesKilled=" << state.enemiesKilled << "\n";
  out << "report: gold=" << state.gold << "\n";
  out << "report: playerCastle=" << number(manager->playerCastleStrength) << "\n";
  out << "report: enemyCastle=" << number(manager->enemyCastleStrength) << "\n";
  out << "report: soldiers=" << world.findGameObjectsWithTag("Knight").size() << "\n";
  out << "report: enemies=" << world.findGameObjectsWithTag("Enemy").size() << "\n";
  out << "report: touchLayout=" << (world.find("Mobile") ? "on" : "off") << "\n";
  out << "report: sounds=" << engine::SoundVoices::of(world).played() << "\n";
}

void registerFieldRun() {
  engine::Application::addWorldHook([](engine::World& world, const engine::RunOptions& options) {
    FieldRunState& run = FieldRunState::of(world);
    run.untilDecided = options.untilDecided;
    run.maxGameSeconds = options.maxGameSeconds;
    FieldBattleState::of(world).touchLayout =
        options.touchLayout == "on" ? 1 : options.touchLayout == "off" ? 0 : -1;
    if (options.fieldLevel > 0) chooseFieldLevel(world, options.fieldLevel);
    if (options.autoplay) world.addSystem<FieldAutoplayer>(world, options.seed);
  });
  engine::Application::addStopCondition([](engine::World& world) {
    FieldRunState& run = FieldRunState::of(world);
    if (!world.findObjectOfType<Manager>()) return false;
    const FieldBattleState& state = FieldBattleState::of(world);
    // A decided battle stops game time, so the second after it is counted in frames.
    if (run.untilDecided && (state.victory || state.gameOver)) return ++run.decidedFrames >= 60;
    run.decidedFrames = -1;
    // A battle left paused (its briefing open, nobody to close it) ends once the real time runs out too.
    return run.maxGameSeconds >= 0.0 && world.time().realtimeSinceStartup() >= run.maxGameSeconds + 60.0;
  });
  engine::Application::addReporter(writeFieldReport);
}

}  // namespace game
