#pragma once
// A replay being watched: the world it plays in, where it stands, and the viewer's moves on it. Seeking
// re-simulates without drawing, in the same world when the moment lies ahead and in a fresh one (started
// again from the level's recorded beginning) when it lies behind. Taking over ends the playback: from the
// frame reached on, the world reads the viewer's own input and the level goes on live.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "game/campaign/replay/ReplayPlayer.h"

namespace game {

class ReplaySession {
 public:
  /// Starts the level in a fresh world attached to `frontEnd` (which must outlive the session).
  /// Throws ReplayError when the replay's level is not in this game.
  ReplaySession(std::shared_ptr<const Replay> replay, engine::RunOptions options, engine::FrontEnd& frontEnd);
  ~ReplaySession();

  engine::World& world() { return *world_; }
  const ReplayPlayer& player() const { return player_; }
  /// Level frames played so far.
  std::uint64_t frame() const { return player_.frame(); }
  std::uint64_t frameCount() const { return player_.frameCount(); }

  /// Plays the next recorded frame; false at the end, after a divergence, or once taken over.
  bool step();
  /// Starts a seek to `frame` (clamped to the replay); advance() carries it out.
  void seekTo(std::uint64_t frame);
  bool seeking() const { return seekTarget_.has_value(); }
  /// How far the seek under way has come, 0 to 1.
  double seekProgress() const;
  /// Runs up to `maxFrames` frames of the seek under way without drawing; true when it is over.
  bool advanceSeek(std::uint64_t maxFrames);
  /// The whole seek at once.
  void seekNow(std::uint64_t frame);

  /// The level goes on live from here with the viewer's input.
  void takeOver();
  bool live() const { return live_; }
  /// One live frame of `seconds` (after takeOver).
  void stepLive(double seconds);

 private:
  void restart();

  std::shared_ptr<const Replay> replay_;
  engine::RunOptions options_;
  engine::FrontEnd& frontEnd_;
  std::unique_ptr<engine::World> world_;
  ReplayPlayer player_;
  std::optional<std::uint64_t> seekTarget_;
  std::uint64_t seekFrom_ = 0;
  bool live_ = false;
};

}  // namespace game
