#pragma once
// Plays a replay into a fresh world: the level starts from the recorded moment (rules generator, clock,
// held input, saved settings) and every frame gets its recorded input and seconds. At each checkpoint the
// world's state hash is compared with the recorded one; the first mismatch stops the playback.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/World.h"
#include "game/campaign/replay/ReplayFile.h"

namespace game {

class ReplayPlayer {
 public:
  explicit ReplayPlayer(std::shared_ptr<const Replay> replay) : replay_(std::move(replay)) {}

  /// A world to play the replay in: an in-memory store holding the recorded settings, nothing of the
  /// player's own saved progress.
  static engine::WorldConfig worldConfig(const Replay& replay, const std::string& assetsDir);
  /// Puts the level in place in `world` (made from worldConfig, its build list read): the recorded start,
  /// then the scene. Throws ReplayError when the level is not in this game.
  void begin(engine::World& world);
  /// Runs the next recorded frame; false when there is none left or the playback has diverged.
  bool step(engine::World& world);

  /// Level frames played so far.
  std::uint64_t frame() const { return frame_; }
  std::uint64_t frameCount() const { return replay_->frames.size(); }
  bool atEnd() const { return frame_ >= replay_->frames.size(); }
  /// The frame whose checkpoint did not match, once one has not.
  std::optional<std::uint64_t> divergedAt() const { return divergedAt_; }
  const Replay& replay() const { return *replay_; }
  const std::shared_ptr<const Replay>& shared() const { return replay_; }

 private:
  std::shared_ptr<const Replay> replay_;
  std::uint64_t frame_ = 0;
  std::size_t nextCheckpoint_ = 0;
  std::optional<std::uint64_t> divergedAt_;
};

}  // namespace game
