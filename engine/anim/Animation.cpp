/*
 * Keeps one state per clip name and advances its clock and blend weight in game time. Playing,
 * fading and stopping only set a state's flags, target weight and fade rate; update() then moves
 * time and weight, and collectClipSamples() turns the result into clip samples for posing. States
 * are built from the clip list on first need, so playing works even before awake().
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

void Animation::awake() {
  buildStates();
  if (playAutomatically && !clip.empty()) play();
}

void Animation::buildStates() {
  if (built_) return;
  // Set before the loop because addClip() calls back into this method.
  built_ = true;
  for (const auto& c : clips) addClip(c);
}

void Animation::addClip(const AnimationClip& c) {
  buildStates();
  // Replacing a clip starts a new state, so one that was playing stops and loses its time and
  // speed.
  if (auto* existing = state(c.name)) {
    *existing = AnimationState(c);
    return;
  }
  // While buildStates() walks the list, its names are already present, so nothing is appended
  // under the loop.
  if (std::find_if(clips.begin(), clips.end(), [&](const AnimationClip& k) { return k.name == c.name; }) == clips.end())
    clips.push_back(c);
  states_.emplace_back(c);
}

void Animation::halt(AnimationState& s) {
  s.enabled = false;
  s.time = 0.0f;
  s.weight = 0.0f;
  s.targetWeight_ = 0.0f;
  s.fadeRate_ = 0.0f;
}

bool Animation::play() { return play(clip); }

bool Animation::play(std::string_view name) {
  buildStates();
  AnimationState* target = state(name);
  if (!target) return false;
  for (auto& s : states_)
    if (&s != target) halt(s);
  // A clip still fading out counts as playing, so it keeps its time and jumps to full weight.
  if (!target->enabled) target->time = 0.0f;
  target->enabled = true;
  target->weight = 1.0f;
  target->targetWeight_ = 1.0f;
  target->fadeRate_ = 0.0f;
  return true;
}

bool Animation::crossFade(std::string_view name, float fadeLength) {
  buildStates();
  if (fadeLength <= 0.0f) return play(name);
  AnimationState* target = state(name);
  if (!target) return false;
  // Weight per second for a full 0 to 1 fade: 0.5 seconds gives 2, so a clip at weight 0.5 fades
  // out in 0.25 seconds.
  const float rate = 1.0f / fadeLength;
  for (auto& s : states_) {
    if (&s == target || !s.enabled) continue;
    s.targetWeight_ = 0.0f;
    s.fadeRate_ = rate;
  }
  if (!target->enabled) {
    target->time = 0.0f;
    target->weight = 0.0f;
    target->enabled = true;
  }
  target->targetWeight_ = 1.0f;
  target->fadeRate_ = rate;
  return true;
}

void Animation::stop() {
  for (auto& s : states_) halt(s);
}

void Animation::stop(std::string_view name) {
  if (auto* s = state(name)) halt(*s);
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

bool Animation::isPlaying(std::string_view name) const {
  const auto* s = state(name);
  return s && s->enabled;
}

AnimationState* Animation::state(std::string_view name) {
  for (auto& s : states_)
    if (s.name() == name) return &s;
  return nullptr;
}

const AnimationState* Animation::state(std::string_view name) const {
  for (const auto& s : states_)
    if (s.name() == name) return &s;
  return nullptr;
}

void Animation::update() {
  const float dt = time().deltaTime();
  for (std::size_t i = 0; i < states_.size(); ++i) {
    AnimationState& s = states_[i];
    if (!s.enabled) continue;
    s.time += dt * s.speed;
    if (s.fadeRate_ > 0.0f) {
      s.weight = s.targetWeight_ > s.weight ? std::min(s.targetWeight_, s.weight + s.fadeRate_ * dt)
                                            : std::max(s.targetWeight_, s.weight - s.fadeRate_ * dt);
      // The min and max above land exactly on the target, so this equality is reliable.
      if (s.weight == s.targetWeight_) s.fadeRate_ = 0.0f;
      if (s.weight <= 0.0f && s.targetWeight_ <= 0.0f) {
        halt(s);
        continue;
      }
    }
    if (s.time >= s.length()) {
      if (s.wrapMode() == WrapMode::Once) {
        // Remembered before halt() clears the weight, so the final pose can still be sampled once.
        ended_ = static_cast<int>(i);
        endedWeight_ = s.weight;
        halt(s);
      }
      else if (s.wrapMode() == WrapMode::ClampForever) s.time = s.length();
    }
  }
}

void Animation::collectClipSamples(std::vector<ClipSample>& out) {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    const AnimationState& s = states_[i];
    if (static_cast<int>(i) == ended_ && !s.enabled) {
      if (s.clip().hasCurves() && endedWeight_ > 0.0f) out.push_back({&s.clip(), s.length(), endedWeight_});
      continue;
    }
    if (!s.enabled || s.weight <= 0.0f || !s.clip().hasCurves()) continue;
    float t = s.time;
    // A looping clock is wrapped only here: time 2.5 in a clip of length 1 samples at 0.5.
    if (s.wrapMode() == WrapMode::Loop) t = s.length() > 0.0f ? std::fmod(t, s.length()) : 0.0f;
    else t = std::clamp(t, 0.0f, s.length());
    out.push_back({&s.clip(), t, s.weight});
  }
  ended_ = -1;
}

}  // namespace engine
