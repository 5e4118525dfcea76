#pragma once
// Watching a replay in a window: the level drawn as it was played (kept at its recorded screen, fitted into
// the window), with a bar of controls over it: play and pause, speed 1× to 8×, a track to seek along, and
// "Take over" to go on playing live from the moment shown. Space pauses, T takes over.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Application.h"
#include "engine/ui/Rect.h"
#include "game/campaign/replay/ReplaySession.h"

namespace engine {
struct Texture;
struct UiDrawList;
}

namespace game {

/// Where the controls sit on a screen of `size` pixels (origin bottom left).
struct ReplayControlsLayout {
  engine::Rect bar, back, playPause, speed, track, takeOver, status;
  static ReplayControlsLayout of(glm::vec2 size);
};

/// The speeds a replay plays at, in order of the speed button.
constexpr int kReplaySpeeds[] = {1, 2, 4, 8};

class ReplayViewer {
 public:
  ReplayViewer(ReplaySession& session, engine::FrontEnd& frontEnd);

  /// One shown frame: the viewer's input, the replay's frames due (or a piece of a seek), the picture.
  /// False when the window was closed.
  bool frame();

  void togglePause() { paused_ = !paused_; }
  bool paused() const { return paused_; }
  /// The "Back" button was pressed: the viewer is done.
  bool leaving() const { return leaving_; }
  void setPaused(bool paused) { paused_ = paused; }
  int speed() const { return kReplaySpeeds[speedIndex_]; }
  void cycleSpeed() { speedIndex_ = (speedIndex_ + 1) % static_cast<int>(std::size(kReplaySpeeds)); }
  /// Seeks to a share (0 to 1) of the replay.
  void seekToShare(double share);
  void takeOver();
  /// Prints "hash: frame=<n> value=<hex>" every `frames` frames played (0: never).
  void setHashEvery(long long frames) { hashEvery_ = frames; }
  /// The controls as they look now, into `out` (screen pixels of the world's screen).
  void drawControls(engine::UiDrawList& out);

 private:
  void handleInput();
  void play(double realSeconds);
  std::string statusText() const;

  ReplaySession& session_;
  engine::FrontEnd& frontEnd_;
  bool paused_ = false;
  int speedIndex_ = 0;
  double owed_ = 0.0;       // real seconds of recorded frames due but not yet played
  bool dragging_ = false;   // the track is held
  double dragShare_ = 0.0;
  double liveShown_ = 0.0;  // real seconds the "Live" note has been up
  bool seekShown_ = false;  // a seek has taken long enough to show its progress
  bool toldDivergence_ = false;
  bool leaving_ = false;
  long long hashEvery_ = 0;
  std::shared_ptr<const engine::Texture> pause_, play_, fast_, takeOver_, bar_, back_;
};

/// Runs the window until it is closed, or for options.frames shown frames; returns the exit code.
/// A `startAt` of 0 or more opens the replay at that frame, paused.
int watchReplay(ReplaySession& session, engine::FrontEnd& frontEnd, const engine::RunOptions& options,
                long long startAt = -1, bool* backToMenu = nullptr);

}  // namespace game
