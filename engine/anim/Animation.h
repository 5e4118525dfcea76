#pragma once
// The clip player: named clips with their lengths, played or cross-faded by name. Only the clocks and
// blend weights are modelled, in game time, so behaviours and tests read clip times without a window.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

/// The playing state of one clip of a player.
class AnimationState {
 public:
  explicit AnimationState(AnimationClip clip) : clip_(std::move(clip)) {}

  const std::string& name() const { return clip_.name; }
  /// Seconds one pass lasts.
  float length() const { return clip_.length; }
  WrapMode wrapMode() const { return clip_.wrapMode; }
  const AnimationClip& clip() const { return clip_; }

  /// Seconds into the clip; keeps growing past the length while a looping clip plays.
  float time = 0.0f;
  /// Multiplies the game time the clip advances by.
  float speed = 1.0f;
  /// Blend weight in [0, 1]; moves toward its target during a cross-fade.
  float weight = 0.0f;
  /// Playing (possibly fading out).
  bool enabled = false;

  /// time / length: 0 at the start of the first pass, 1 at its end, 2 after two passes of a loop.
  float normalizedTime() const { return clip_.length > 0.0f ? time / clip_.length : 0.0f; }
  void setNormalizedTime(float t) { time = t * clip_.length; }

 private:
  friend class Animation;
  AnimationClip clip_;
  float targetWeight_ = 0.0f;
  // Weight change per second of game time while fading; 0 when no fade runs.
  float fadeRate_ = 0.0f;
};

class Animation final : public Behaviour {
 public:
  static constexpr bool kLiveSet = true;  // the world keeps their live set (World::componentSet)
  /// Fade length of crossFade when none is given, in seconds.
  static constexpr float kDefaultFadeLength = 0.3f;

  // Level data.
  /// The clip play() without a name plays (and the one played on creation).
  std::string clip;
  /// Every clip of the player, in the player's own order.
  std::vector<AnimationClip> clips;
  /// Plays `clip` when the player is created.
  bool playAutomatically = true;

  void awake() override;
  void update() override;

  /// Adds a clip (or replaces the one of that name) at run time.
  void addClip(const AnimationClip& clip);
  /// Plays `clip`; false when it names no clip.
  bool play();
  /// Plays the named clip at full weight and stops every other; a clip already playing keeps its time.
  /// False (and nothing changes) when no clip has that name.
  bool play(std::string_view name);
  /// Fades the named clip in over `fadeLength` seconds of game time and every other playing clip out.
  /// A clip that was not playing starts from its beginning. False when no clip has that name.
  bool crossFade(std::string_view name, float fadeLength = kDefaultFadeLength);
  void stop();
  void stop(std::string_view name);
  /// Some clip is playing.
  bool isPlaying() const;
  bool isPlaying(std::string_view name) const;

  /// The state of the named clip, or nullptr.
  AnimationState* state(std::string_view name);
  const AnimationState* state(std::string_view name) const;
  /// All states in the player's clip order.
  std::vector<AnimationState>& states() { return states_; }
  const std::vector<AnimationState>& states() const { return states_; }

  /// Appends the clips to pose from (playing clips with curves, at their weights and times within one
  /// pass). A once clip that ended since the last call is given once more at its end, so the figure
  /// keeps the clip's last pose.
  void collectClipSamples(std::vector<ClipSample>& out);
  /// The pose binding the window keeps for this player (made by the pose sampler).
  std::shared_ptr<void>& poseBinding() { return poseBinding_; }

 private:
  void buildStates();
  static void halt(AnimationState& s);
  std::vector<AnimationState> states_;
  bool built_ = false;
  // A once clip that reached its end this frame, and the weight it had then.
  int ended_ = -1;
  float endedWeight_ = 0.0f;
  std::shared_ptr<void> poseBinding_;
};

}  // namespace engine
