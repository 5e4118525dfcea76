#pragma once
// The animator: a state machine of timed states driven by bool parameters. Only the current state and
// its clock are modelled, in game time; the window front end samples the pose from them.
//
//   {"type": "Animator", "parameters": ["Attacking"], "defaultState": "Run",
//    "states": [{"name": "Run", "length": 0.8}, {"name": "Attack", "length": 1.0}],
//    "transitions": [{"from": "Run", "to": "Attack", "parameter": "Attacking", "value": true},
//                    {"from": "Attack", "to": "Run", "parameter": "Attacking", "value": false}]}
// A transition without a parameter fires when its state has played once through (normalised time 1);
// one without "from" leaves any other state.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

struct AnimatorStateDef {
  std::string name;
  /// Seconds one pass of the state's clip lasts at speed 1.
  float length = 1.0f;
  bool loop = true;
  float speed = 1.0f;
};

struct AnimatorTransition {
  /// The state it leaves; empty for any state.
  std::string from;
  std::string to;
  /// Bool parameter that must equal `value`; empty to leave at the end of one pass.
  std::string parameter;
  bool value = true;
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
  // Level data.
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransition> transitions;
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

 private:
  const AnimatorStateDef* current() const;
  void enter(int index, float normalizedTime);
  int indexOf(std::string_view stateName) const;

  std::vector<std::pair<std::string, bool>> values_;
  int current_ = -1;
  float stateTime_ = 0.0f;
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
