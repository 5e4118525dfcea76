#pragma once
// The animator: a state machine of timed states driven by bool parameters. The states and their clocks
// run in game time everywhere; a window samples the pose of the clip each state names.
//
//   {"type": "Animator", "parameters": ["Attacking"], "defaultState": "Run",
//    "clips": [{"file": "figures/clips/soldier_running.json"}, {"file": "figures/clips/soldier_attacking.json"}],
//    "states": [{"name": "Run", "clip": "Running"}, {"name": "Attack", "clip": "Attacking", "length": 1.0}],
//    "transitions": [{"from": "Run", "to": "Attack", "parameter": "Attacking", "value": true, "duration": 0.2},
//                    {"from": "Attack", "to": "Run", "parameter": "Attacking", "value": false}]}
// A transition without a parameter fires when its state has played once through (normalised time 1);
// one without "from" leaves any other state. A state that names a clip and no length lasts as long as the
// clip; a transition with a duration cross-fades the poses of the two states over that many seconds.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

struct AnimatorStateDef {
  AnimatorStateDef() = default;
  AnimatorStateDef(std::string name_, float length_ = 1.0f, bool loop_ = true, float speed_ = 1.0f)
      : name(std::move(name_)), length(length_), loop(loop_), speed(speed_) {}
  std::string name;
  /// Seconds one pass of the state's clip lasts at speed 1.
  float length = 1.0f;
  bool loop = true;
  float speed = 1.0f;
  /// The clip of the animator's `clips` this state plays; empty for a state that is only a clock.
  std::string clip;
  /// Level data named a clip and no length: the length is the clip's (set on creation).
  bool lengthFromClip = false;
};

struct AnimatorTransition {
  /// The state it leaves; empty for any state.
  std::string from;
  std::string to;
  /// Bool parameter that must equal `value`; empty to leave at the end of one pass.
  std::string parameter;
  bool value = true;
  /// Seconds of game time over which the pose of `from` fades into the pose of `to`; 0 cuts.
  float duration = 0.0f;
};


/// What getCurrentStateInfo reports.
struct AnimatorStateInfo {
  std::string name;
  /// Seconds of the state's clip one pass lasts.
  float length = 0.0f;
  /// Passes played: 0 at entry, 1 after one pass, growing past 1 while a looping state plays.
  float normalizedTime = 0.0f;
  bool loop = true;
  bool isName(std::string_view n) const { return name == n; }
};

class Animator final : public Behaviour {
 public:
  static constexpr bool kLiveSet = true;  // the world keeps their live set (World::componentSet)
  // Level data.
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransition> transitions;
  /// The clips the states name.
  std::vector<AnimationClip> clips;
  /// Names of the bool parameters; each starts false.
  std::vector<std::string> parameters;
  /// State entered on creation; the first state when empty.
  std::string defaultState;
  /// Playback speed of every state.
  float speed = 1.0f;

  void awake() override;
  void update() override;

  /// Sets a bool parameter; an unknown name writes a warning and changes nothing.
  void setBool(std::string_view name, bool value);
  /// The parameter's value; false for an unknown name.
  bool getBool(std::string_view name) const;
  bool hasParameter(std::string_view name) const;

  /// The state being played (an empty name when the animator has no states).
  AnimatorStateInfo getCurrentStateInfo() const;
  /// Seconds of game time (times the speeds) spent in the current state.
  float stateTime() const { return stateTime_; }
  /// Enters the named state at once, at `normalizedTime`; false when there is no such state.
  bool play(std::string_view stateName, float normalizedTime = 0.0f);

  /// The clips to pose from: the current state's and, during a cross-fade, the one it leaves. Returns how
  /// many of `out` it filled (0 when no state plays a clip with curves).
  int clipSamples(ClipSample (&out)[2]) const;
  /// The clip a state plays, or nullptr.
  const AnimationClip* clipOf(const AnimatorStateDef& state) const;
  /// The pose binding the window keeps for this animator (made by the pose sampler).
  std::shared_ptr<void>& poseBinding() { return poseBinding_; }

 private:
  const AnimatorStateDef* current() const;
  void enter(int index, float normalizedTime, float fadeSeconds = 0.0f);
  int indexOf(std::string_view stateName) const;
  ClipSample sampleOf(const AnimatorStateDef& state, float stateTime, float weight) const;

  std::vector<std::pair<std::string, bool>> values_;
  int current_ = -1;
  float stateTime_ = 0.0f;
  // The state being faded out, its clock, and how far the fade has come (1 = done).
  int previous_ = -1;
  float previousTime_ = 0.0f;
  float fade_ = 1.0f;
  float fadeRate_ = 0.0f;
  std::shared_ptr<void> poseBinding_;
};

template <>
struct FieldCodec<AnimatorStateDef> : DefaultCopy<AnimatorStateDef> {
  static std::string describe() { return "animator state"; }
  static void read(AnimatorStateDef& out, const nlohmann::json& v, const BindContext& ctx);
};

template <>
struct FieldCodec<AnimatorTransition> : DefaultCopy<AnimatorTransition> {
  static std::string describe() { return "animator transition"; }
  static void read(AnimatorTransition& out, const nlohmann::json& v, const BindContext& ctx);
};

}  // namespace engine
