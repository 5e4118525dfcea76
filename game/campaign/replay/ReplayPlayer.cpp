/*
 * Rebuilds a recorded level's starting conditions and then drives the world one recorded frame at
 * a time. The world is made from worldConfig, begin restores the state and loads the scene, and
 * step is called until it returns false. A mismatch is remembered, so later steps run nothing
 * until begin is called again.
 */
#include "game/campaign/replay/ReplayPlayer.h"

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"

namespace game {

engine::WorldConfig ReplayPlayer::worldConfig(const Replay& replay, const std::string& assetsDir) {
  engine::WorldConfig config;
  config.assetsDir = assetsDir;
  config.seed = replay.seed;
  std::shared_ptr<engine::Prefs> prefs(engine::Prefs::inMemory());
  for (const auto& s : replay.settings) {
    switch (s.type) {
      case ReplaySetting::Type::Int: prefs->setInt(s.key, s.intValue); break;
      case ReplaySetting::Type::Float: prefs->setFloat(s.key, s.floatValue); break;
      case ReplaySetting::Type::String: prefs->setString(s.key, s.text); break;
    }
  }
  config.prefs = std::move(prefs);
  return config;
}

void ReplayPlayer::begin(engine::World& world) {
  const Replay& r = *replay_;
  if (world.scenes().buildIndexOf(r.level) < 0)
    throw ReplayError("the replay's level \"" + r.level + "\" is not a level of this game");
  // The generator, clock and held input go in before loadNow, because creating the scene may
  // already draw from or read them.
  if (!world.random().restoreState(r.rulesRandom)) throw ReplayError("the replay's random state is damaged");
  world.time().restoreClock(r.clock);
  world.input().restore(r.held);
  world.scenes().loadNow(r.level);
  frame_ = 0;
  nextCheckpoint_ = 0;
  divergedAt_.reset();
}

bool ReplayPlayer::step(engine::World& world) {
  if (divergedAt_ || atEnd()) return false;
  const ReplayFrame& f = replay_->frames[frame_];
  engine::Input& input = world.input();
  for (const auto& e : f.events) input.apply(e);
  world.frame(f.seconds);
  ++frame_;
  // The frame count has already gone up, so a checkpoint at 60 is compared after frames[59] has
  // run. Entries below the count, such as one at frame 0, are passed over without comparing.
  const auto& checkpoints = replay_->checkpoints;
  while (nextCheckpoint_ < checkpoints.size() && checkpoints[nextCheckpoint_].frame < frame_) ++nextCheckpoint_;
  if (nextCheckpoint_ < checkpoints.size() && checkpoints[nextCheckpoint_].frame == frame_) {
    if (world.stateHash() != checkpoints[nextCheckpoint_].hash) {
      divergedAt_ = frame_;
      return false;
    }
    ++nextCheckpoint_;
  }
  return true;
}

}  // namespace game
