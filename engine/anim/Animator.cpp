#include "engine/anim/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Animator::awake() {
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
  stateTime_ += time().deltaTime() * speed * s->speed;
  const float passes = s->length > 0.0f ? stateTime_ / s->length : 1.0f;
  for (const auto& t : transitions) {
    if (!t.from.empty() && t.from != s->name) continue;
    if (t.from.empty() && t.to == s->name) continue;
    const bool fires = t.parameter.empty() ? passes >= 1.0f : getBool(t.parameter) == t.value;
    if (!fires) continue;
    const int next = indexOf(t.to);
    if (next >= 0) {
      enter(next, 0.0f);
      return;
    }
  }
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

void Animator::enter(int index, float normalizedTime) {
  current_ = index;
  stateTime_ = normalizedTime * states[static_cast<std::size_t>(index)].length;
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
  reader.read("to", t.to, true);
  reader.read("parameter", t.parameter);
  reader.read("value", t.value);
  reader.finish();
  out = std::move(t);
}

}  // namespace engine
