#pragma once
// Game time, frame time and real time of one world. Units are seconds.
#include <cmath>

namespace engine {

/// Everything a Time carries from frame to frame, so that a run can be started again from a moment.
struct ClockState {
  double time = 0.0;
  double realTime = 0.0;
  double fixedTime = 0.0;
  double fixedAccumulator = 0.0;
  float timeScale = 1.0f;
  int frameCount = 0;
};

class Time {
 public:
  /// Seconds of game time since the world started (frame time × time scale, summed).
  float time() const { return static_cast<float>(time_); }
  /// Game seconds of this frame; inside fixedUpdate, the physics step (0.02 s).
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : static_cast<float>(deltaTime_); }
  /// Real seconds of this frame (clamped to 1/3 s), ignoring the time scale.
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
  /// The same, unrounded: what a replay gives the frame again.
  double unscaledDeltaSeconds() const { return unscaledDeltaTime_; }
  /// The physics step: 0.02 s of game time.
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  /// Game time at the current (or last) physics step.
  float fixedTime() const { return static_cast<float>(fixedTime_); }
  float timeScale() const { return timeScale_; }
  /// 0 stops game time, physics steps and game-time waits; negative or non-finite values are ignored.
  void setTimeScale(float scale) {
    if (std::isfinite(scale) && scale >= 0.0f) timeScale_ = scale;
  }
  /// Game seconds since the running scene finished loading.
  float timeSinceLevelLoad() const { return static_cast<float>(time_ - levelLoadTime_); }
  /// Real seconds since the world started.
  float realtimeSinceStartup() const { return static_cast<float>(realTime_); }
  /// Frames begun since the world started.
  int frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  static constexpr double kMaxFrameSeconds = 1.0 / 3.0;

  ClockState clockState() const { return {time_, realTime_, fixedTime_, fixedAccumulator_, timeScale_, frameCount_}; }
  /// Takes up a clock where clockState() left it (a replay starting its level); the level counts as just loaded.
  void restoreClock(const ClockState& c) {
    time_ = c.time;
    realTime_ = c.realTime;
    fixedTime_ = c.fixedTime;
    fixedAccumulator_ = c.fixedAccumulator;
    timeScale_ = c.timeScale;
    frameCount_ = c.frameCount;
    levelLoadTime_ = time_;
  }

 private:
  friend class World;
  double time_ = 0.0;
  double deltaTime_ = 0.0;
  double unscaledDeltaTime_ = 0.0;
  double realTime_ = 0.0;
  double fixedTime_ = 0.0;
  double fixedAccumulator_ = 0.0;
  double levelLoadTime_ = 0.0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1.0f;
  int frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
