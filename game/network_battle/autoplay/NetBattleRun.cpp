/*
 * Adds a per-world system, a stop condition and a report writer to the application. They share
 * NetRunState: the system records role and connection at the start of a frame, and the other two
 * still read them once the network has gone inactive. Soldier positions come by two paths. A
 * client refreshes them at the end of each frame of a running match, while a server takes them
 * once through noteMatchStopping, which therefore has to be called while its soldiers still exist.
 */
#include "game/network_battle/autoplay/NetBattleRun.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkSystem.h"
#include "game/network_battle/CharacterManagerMultiplayer.h"
#include "game/network_battle/CharacterMultiplayer.h"
#include "game/network_battle/GameManagerMultiplayer.h"
#include "game/network_battle/NetworkBattleState.h"

namespace game {

namespace {

struct NetRunState : engine::WorldState {
  static NetRunState& of(engine::World& w) { return w.state<NetRunState>(); }
  bool tookRole = false;
  engine::NetRole role = engine::NetRole::None;
  bool wasConnected = false;
  // Frames since the match was seen ended here (or the connection lost); -1 before.
  int endedFrames = -1;
  // Where every soldier stood when this program last saw the match running, by object id.
  std::map<std::uint32_t, glm::vec3> soldiers;
};

// Replaces the earlier picture completely, so soldiers that have gone since then drop out. Id 0 is
// skipped because it stands for no networked object and several such soldiers would share one key.
void snapshot(engine::World& world, NetRunState& run) {
  run.soldiers.clear();
  for (auto* soldier : world.findObjectsOfType<CharacterMultiplayer>())
    if (soldier->netId() != 0) run.soldiers[soldier->netId()] = soldier->transform().position();
}

/// Plays the local player's side: buys what it can afford and places it on its own half, now and then
/// drops a charged bomb on the opponents' densest spot.
class NetBattleAutoplayer final : public engine::System {
 public:
  NetBattleAutoplayer(engine::World& world, std::uint32_t seed, bool pace, double dt)
      : rng_(seed), pace_(pace), dt_(dt) {
    (void)world;
  }

  void beginFrame(engine::World& world) override {
    NetRunState& run = NetRunState::of(world);
    auto& net = engine::NetworkSystem::of(world);
    // Only the first role is kept, so the report can still name it after the session has closed.
    if (net.active() && !run.tookRole) {
      run.tookRole = true;
      run.role = net.role();
    }
    // A server counts as connected once both players are present; merely waiting for an opponent
    // does not set the flag, and so cannot later look like a lost match. The flag is never
    // cleared.
    if (net.connected() || (net.isServer() && matchPlayerCount(world) == 2)) run.wasConnected = true;
    if (pace_ && (net.active() || net.rejoining())) paceFrame();
    if (autoplay) play(world);
  }

  void endFrame(engine::World& world) override {
    NetRunState& run = NetRunState::of(world);
    auto& net = engine::NetworkSystem::of(world);
    // Taken while the match runs and this program is connected; the host's are taken as it stops.
    if (net.active() && matchPlayerCount(world) == 2 && !net.isServer()) snapshot(world, run);
  }

  bool autoplay = false;

 private:
  // Sleeps towards a running deadline instead of for a fixed time, so small delays are made up. At
  // dt 1/60, a frame 100 ms late is followed by about six frames without sleep. More than 250 ms
  // behind, the deadline restarts from now, which avoids a long burst of catching up.
  void paceFrame() {
    const auto now = std::chrono::steady_clock::now();
    if (next_.time_since_epoch().count() == 0 || now - next_ > std::chrono::milliseconds(250)) next_ = now;
    next_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(dt_));
    std::this_thread::sleep_until(next_);
  }

  void play(engine::World& world) {
    if (matchPlayerCount(world) != 2 || NetworkBattleState::of(world).battleEnded) return;
    CharacterManagerMultiplayer* mine = nullptr;
    for (auto* m : world.findObjectsOfType<CharacterManagerMultiplayer>())
      if (m->isLocalPlayer()) mine = m;
    if (!mine || mine->troops.empty()) return;
    // Time gathers only while a match is running and the local manager has troops. The reset below
    // comes before the choice, so an unaffordable pick also costs the full 1.3 seconds until the
    // next try.
    sinceDecision_ += world.time().deltaTime();
    if (sinceDecision_ < 1.3f) return;
    sinceDecision_ = 0.0f;
    // The side follows the sign of the manager's x. With side -1 and depth 8 to 26, units are
    // placed at x from -26 to -8, and z lies between -22 and 22.
    const float side = mine->transform().position().x < 0.0f ? -1.0f : 1.0f;
    std::uniform_real_distribution<float> depth(8.0f, 26.0f), across(-22.0f, 22.0f);
    // A charged bomb goes first and uses up this decision. The target is one opponent drawn at
    // random. With no opponents on the field, control falls through to buying a unit.
    if (mine->bombProgress >= 1.0f) {
      const char* foes = mine->host ? "Player 2 unit" : "Player 1 unit";
      const auto opponents = world.findGameObjectsWithTag(foes);
      if (!opponents.empty()) {
        mine->placeBomb();
        mine->tapAt(opponents[rng_() % opponents.size()]->transform().position(), true, false);
        return;
      }
    }
    // The upper bound is inclusive, hence the -1; the empty check above keeps the range from
    // becoming 0 to -1, which the distribution does not allow.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(mine->troops.size()) - 1);
    const int unit = pick(rng_);
    if (mine->gold < static_cast<float>(mine->troops[static_cast<std::size_t>(unit)].troopCosts)) return;
    mine->selectUnit(unit);
    mine->tapAt(glm::vec3(side * depth(rng_), 0.0f, across(rng_)), true, false);
  }

  std::mt19937 rng_;
  bool pace_ = false;
  double dt_ = 1.0 / 60.0;
  float sinceDecision_ = 0.0f;
  std::chrono::steady_clock::time_point next_{};
};

std::string roleName(engine::NetRole role) {
  switch (role) {
    case engine::NetRole::Host: return "host";
    case engine::NetRole::Server: return "server";
    case engine::NetRole::Client: return "client";
    default: return "none";
  }
}

}  // namespace

void noteMatchStopping(engine::World& world) { snapshot(world, NetRunState::of(world)); }

void writeNetBattleReport(engine::World& world, std::ostream& out) {
  const NetRunState& run = NetRunState::of(world);
  // A networked scene says which controls the run had, as the field battle does.
  if (world.findObjectOfType<engine::NetworkManager>())
    out << "report: touchLayout=" << (world.find("Mobile multiplayer") ? "on" : "off") << "\n";
  if (!run.tookRole) return;
  const NetworkBattleState& state = NetworkBattleState::of(world);
  out << "report: role=" << roleName(run.role) << "\n";
  out << "report: battleEnded=" << (state.battleEnded ? 1 : 0) << "\n";
  out << "report: result=" << state.result << "\n";
  out << "report: duration=" << state.duration << "\n";
  out << "report: killedEnemies=" << state.killedEnemies << "\n";
  out << "report: killedAllies=" << state.killedAllies << "\n";
  const std::string& reason = engine::NetworkSystem::of(world).matchEndReason();
  if (!reason.empty()) out << "report: matchEndReason=" << reason << "\n";
  // The map is ordered by id, so the lines come out in ascending order. Id 12 at x -8.5, z 3 gives
  // "report: soldier=12 -8.500 3.000"; height is left out. snprintf cuts an overlong line to the
  // buffer.
  for (const auto& [id, p] : run.soldiers) {
    char line[96];
    std::snprintf(line, sizeof line, "report: soldier=%u %.3f %.3f\n", id, static_cast<double>(p.x),
                  static_cast<double>(p.z));
    out << line;
  }
}

void registerNetBattleRun() {
  engine::Application::addWorldHook([](engine::World& world, const engine::RunOptions& options) {
    // Pacing is tied to headless runs, and the system applies it only while the network is active
    // or rejoining.
    auto& player = world.addSystem<NetBattleAutoplayer>(world, options.seed, options.headless, options.dt);
    player.autoplay = options.autoplay;
  });
  engine::Application::addStopCondition([](engine::World& world) {
    NetRunState& run = NetRunState::of(world);
    if (!run.tookRole) return false;
    const auto& net = engine::NetworkSystem::of(world);
    const bool ended = NetworkBattleState::of(world).battleEnded;
    // A host runs on until it has stopped hosting (which it does once the result is shown).
    // A client that lost its connection runs on while it tries to come back.
    const bool over = run.role == engine::NetRole::Client ? ended || (run.wasConnected && !net.active() && !net.rejoining())
                                                          : ((ended || run.wasConnected) && !net.active()) ||
                                                                !net.matchEndReason().empty();
    if (!over) return false;
    // Counting starts from -1, so the first finished check yields 0 and the 61st yields 60 and
    // stops the run. The delay leaves about a second at 60 frames per second.
    return ++run.endedFrames >= 60;
  });
  engine::Application::addReporter(writeNetBattleReport);
}

}  // namespace game
