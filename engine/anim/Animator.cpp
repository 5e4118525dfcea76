/*
 * Runs a state machine on game time and turns its clocks into clip samples for posing. awake()
 * fills in lengths taken from clips, resets the parameters and enters the start state; update()
 * then advances the clocks and takes at most one transition per call. A new state is entered only
 * through enter(), which sets the current state, the one fading out, their clocks and the fade
 * together. clipSamples() reads those members without changing them.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Animator::awake() {
  for (auto& s : states) {
    if (s.clip.empty()) continue;
    const AnimationClip* c = clipOf(s);
    if (!c) {
      log::warning("Animator on \"" + gameObject().name() + "\": state \"" + s.name + "\" plays clip \"" + s.clip +
                   "\", which is not one of its clips");
      continue;
    }
    // Until now such a state holds the default of 1 second; a clip of 0.8 s makes it 0.8.
    if (s.lengthFromClip) s.length = c->length;
  }
  values_.clear();
  for (const auto& p : parameters) values_.emplace_back(p, false);
  int start = defaultState.empty() ? 0 : indexOf(defaultState);
  if (start < 0) {
    log::warning("Animator on \"" + gameObject().name() + "\": default state \"" + defaultState +
                 "\" is not one of its states; starting in the first");
    start = 0;
  }
  if (!states.empty()) enter(start, 0.0f);
}

void Animator::update() {
  const AnimatorStateDef* s = current();
  if (!s) return;
  const float dt = time().deltaTime();
  stateTime_ += dt * speed * s->speed;
  if (previous_ >= 0) {
    previousTime_ += dt * speed * states[static_cast<std::size_t>(previous_)].speed;
    // The fade ignores the playback speeds: a duration of 0.2 s gives a rate of 5, so a step of
    // 0.05 s adds 0.25.
    fade_ += dt * fadeRate_;
    if (fade_ >= 1.0f) {
      fade_ = 1.0f;
      previous_ = -1;
    }
  }
  // Taken after the clock moved, so a state ends in the update that crosses its length: 0.9 s into
  // a 0.8 s state is 1.125 passes. A length of zero or less counts as one pass played.
  const float passes = s->length > 0.0f ? stateTime_ / s->length : 1.0f;
  // List order is priority: the first transition that fires and whose target exists wins; one with
  // an unknown target is passed over.
  for (const auto& t : transitions) {
    if (!t.from.empty() && t.from != s->name) continue;
    // Without this an any-state transition would restart its own target on each update while its
    // parameter holds.
    if (t.from.empty() && t.to == s->name) continue;
    const bool fires = t.parameter.empty() ? passes >= 1.0f : getBool(t.parameter) == t.value;
    if (!fires) continue;
    const int next = indexOf(t.to);
    if (next >= 0) {
      enter(next, 0.0f, t.duration);
      return;
    }
  }
  // Holds a finished one-shot at exactly one pass; a looping clock keeps growing and is wrapped
  // only when sampled.
  if (!s->loop && passes > 1.0f) stateTime_ = s->length;
}

void Animator::setBool(std::string_view name, bool value) {
  for (auto& [key, v] : values_)
    if (key == name) {
      v = value;
      return;
    }
  log::warning("Animator on \"" + gameObject().name() + "\": parameter \"" + std::string(name) + "\" does not exist");
}

bool Animator::getBool(std::string_view name) const {
  for (const auto& [key, v] : values_)
    if (key == name) return v;
  // A transition that waits for false on an undeclared name therefore fires.
  return false;
}

bool Animator::hasParameter(std::string_view name) const {
  for (const auto& [key, v] : values_)
    if (key == name) return true;
  return false;
}

AnimatorStateInfo Animator::getCurrentStateInfo() const {
  AnimatorStateInfo info;
  if (const auto* s = current()) {
    info.name = s->name;
    info.length = s->length;
    info.loop = s->loop;
    info.normalizedTime = s->length > 0.0f ? stateTime_ / s->length : 1.0f;
  }
  return info;
}

bool Animator::play(std::string_view stateName, float normalizedTime) {
  const int index = indexOf(stateName);
  if (index < 0) return false;
  enter(index, normalizedTime);
  return true;
}

const AnimatorStateDef* Animator::current() const {
  if (current_ < 0 || current_ >= static_cast<int>(states.size())) return nullptr;
  return &states[static_cast<std::size_t>(current_)];
}

// `index` must be valid, since it indexes states unchecked. Only one outgoing state is kept, so a
// fade begun during another drops the older one; a zero fade or re-entering the current state
// cuts.
void Animator::enter(int index, float normalizedTime, float fadeSeconds) {
  if (fadeSeconds > 0.0f && current_ >= 0 && current_ != index) {
    previous_ = current_;
    previousTime_ = stateTime_;
    fade_ = 0.0f;
    fadeRate_ = 1.0f / fadeSeconds;
  } else {
    previous_ = -1;
    fade_ = 1.0f;
  }
  current_ = index;
  // Normalised 0.5 in a state of 2 s starts the clock at 1 s.
  stateTime_ = normalizedTime * states[static_cast<std::size_t>(index)].length;
}

const AnimationClip* Animator::clipOf(const AnimatorStateDef& state) const {
  if (state.clip.empty()) return nullptr;
  for (const auto& c : clips)
    if (c.name == state.clip) return &c;
  return nullptr;
}

ClipSample Animator::sampleOf(const AnimatorStateDef& state, float stateTime, float weight) const {
  ClipSample out;
  out.clip = clipOf(state);
  out.weight = weight;
  if (!out.clip) return out;
  // The state's clock may run at another length than the clip's: the clip follows the state's passes.
  float passes = state.length > 0.0f ? stateTime / state.length : 1.0f;
  // 2.25 passes of a looping state become 0.25, which is 0.2 s into a 0.8 s clip; floor also wraps
  // a negative clock, -0.25 giving 0.75. The state's loop flag decides here, not the clip's
  // wrapMode.
  if (state.loop) passes -= std::floor(passes);
  else passes = std::clamp(passes, 0.0f, 1.0f);
  out.time = passes * out.clip->length;
  return out;
}

// During a fade the two weights add up to one. If just one of the states has curves, its sample
// goes out alone with a partial weight, and the pose blends toward the authored one.
int Animator::clipSamples(ClipSample (&out)[2]) const {
  const AnimatorStateDef* s = current();
  if (!s) return 0;
  int n = 0;
  const ClipSample now = sampleOf(*s, stateTime_, fade_);
  if (now.clip && now.clip->hasCurves()) out[n++] = now;
  if (previous_ >= 0) {
    const ClipSample before = sampleOf(states[static_cast<std::size_t>(previous_)], previousTime_, 1.0f - fade_);
    if (before.clip && before.clip->hasCurves()) out[n++] = before;
  }
  return n;
}

int Animator::indexOf(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

void FieldCodec<AnimatorStateDef>::read(AnimatorStateDef& out, const nlohmann::json& v, const BindContext& ctx) {
  ObjectFieldReader reader(v, ctx, "an animator state");
  AnimatorStateDef def;
  reader.read("name", def.name, true);
  reader.read("clip", def.clip);
  // Asks the JSON itself, since an absent length and a written 1.0 look the same in def.length.
  def.lengthFromClip = !def.clip.empty() && !v.contains("length");
  reader.read("length", def.length);
  reader.read("loop", def.loop);
  reader.read("speed", def.speed);
  reader.finish();
  if (def.name.empty()) ctx.fail("an animator state needs a name that is not empty");
  if (!(def.length > 0.0f)) ctx.fail("state \"" + def.name + "\" has length " + std::to_string(def.length) +
                                     " (expected more than 0 seconds)");
  out = std::move(def);
}

void FieldCodec<AnimatorTransition>::read(AnimatorTransition& out, const nlohmann::json& v, const BindContext& ctx) {
  ObjectFieldReader reader(v, ctx, "an animator transition");
  AnimatorTransition t;
  reader.read("from", t.from);
  // One transition is read on its own here, so a name that matches no state is not noticed until
  // update() skips it.
  reader.read("to", t.to, true);
  reader.read("parameter", t.parameter);
  reader.read("value", t.value);
  reader.read("duration", t.duration);
  reader.finish();
  if (t.duration < 0.0f) ctx.fail("a transition's duration cannot be negative (" + std::to_string(t.duration) + ")");
  out = std::move(t);
}

}  // namespace engine
