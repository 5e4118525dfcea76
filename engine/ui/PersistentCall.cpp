/*
 * Loads calls from level data and runs them when their event fires. Reading resolves the target
 * and checks component, method and argument kind against UiActions, so mistakes show up when the
 * data loads. invoke() looks everything up again, because the target or its component may have
 * gone since, and logs an error instead of calling when a step fails. Both use UiActions::choose()
 * to pick the overload, from the stored argument and the event's value.
 */
#include "engine/ui/PersistentCall.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

// Stands in for the event's value while loading, when no event has fired yet: its kind is what
// matters, not the 0, false or empty text.
UiValue sampleOf(UiParamKind kind) {
  switch (kind) {
    case UiParamKind::Int: return 0;
    case UiParamKind::Float: return 0.0f;
    case UiParamKind::Bool: return false;
    case UiParamKind::String: return std::string();
    case UiParamKind::None: break;
  }
  return {};
}

std::string overloadList(const std::vector<UiAction>& overloads) {
  std::string text;
  for (const auto& a : overloads) text += (text.empty() ? "" : " or ") + std::string(describe(a.parameter));
  return text;
}

}  // namespace

std::string PersistentCall::describe() const {
  return component + "." + method + " on \"" + targetPath + "\"";
}

void PersistentCall::invoke(const UiValue& eventValue, const std::string& eventName) const {
  GameObject* object = target.get();
  if (!object) {
    log::error(eventName + ": " + describe() + ": the target object is gone");
    return;
  }
  const auto* overloads = UiActions::find(component, method);
  if (!overloads || overloads->empty()) {
    log::error(eventName + ": " + describe() + ": no such interface call was added");
    return;
  }
  // The first overload is enough to find the receiver, since the list was looked up by one
  // component name.
  Component* receiver = overloads->front().findOn(*object);
  if (!receiver) {
    log::error(eventName + ": " + describe() + ": the object has no component " + component);
    return;
  }
  const UiAction* action = UiActions::choose(*overloads, argument, eventValue);
  UiValue passed;
  // A stored argument wins over the event's value: a slider event passing 0.5 to a call with
  // argument 3 sends 3.
  const UiValue& source = kindOf(argument) != UiParamKind::None ? argument : eventValue;
  // action may be null here, so it is tested before its parameter kind is used; convertValue then
  // puts the value into passed in the kind the method takes.
  if (!action || !convertValue(source, action->parameter, passed)) {
    // engine::describe is written out because the member describe() hides the free function of
    // that name.
    log::error(eventName + ": " + describe() + ": takes " + overloadList(*overloads) + ", not " +
               engine::describe(kindOf(source)));
    return;
  }
  action->call(*receiver, passed);
}

void FieldCodec<PersistentCall>::read(PersistentCall& out, const nlohmann::json& v, const BindContext& ctx,
                                      UiParamKind eventValue) {
  if (!v.is_object())
    ctx.fail("expected {\"target\": path, \"component\": name, \"method\": name, \"argument\": value}, found " +
             describeJson(v));
  // Makes a context whose field path ends in the given key, so a message points at the exact part
  // of the call.
  auto part = [&](const char* key) {
    BindContext c = ctx;
    c.field = ctx.field + "." + key;
    return c;
  };
  // Unknown keys are reported before missing ones, so a misspelt "metod" is named itself instead
  // of only showing up as a missing "method".
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "argument")
      part(it.key().c_str()).fail("unknown key (expected target, component, method, argument)");
  for (const char* key : {"target", "component", "method"})
    if (!v.contains(key)) ctx.fail(std::string("the call has no \"") + key + "\"");

  // Filled apart from out, which is assigned only after the last check.
  PersistentCall call;
  FieldCodec<std::string>::read(call.targetPath, v["target"], part("target"));
  GameObject* object = resolveObjectOrFail(v["target"], part("target"));
  call.target = Handle<GameObject>(object);
  FieldCodec<std::string>::read(call.component, v["component"], part("component"));
  FieldCodec<std::string>::read(call.method, v["method"], part("method"));

  if (v.contains("argument")) {
    const auto& a = v["argument"];
    // The integer test comes before is_number(), which is true for integers as well: 3 is stored
    // as an int, 3.5 as a float. A null argument matches no branch that stores a value and counts
    // as none given.
    if (a.is_string()) call.argument = a.get<std::string>();
    else if (a.is_boolean()) call.argument = a.get<bool>();
    else if (a.is_number_integer()) {
      int n = 0;
      FieldCodec<int>::read(n, a, part("argument"));
      call.argument = n;
    } else if (a.is_number()) {
      float f = 0.0f;
      FieldCodec<float>::read(f, a, part("argument"));
      call.argument = f;
    } else if (!a.is_null()) {
      part("argument").fail("expected a text, a number or true/false, found " + describeJson(a));
    }
  }

  const auto* overloads = UiActions::find(call.component, call.method);
  if (!overloads || overloads->empty())
    part("method").fail("no interface call " + call.component + "." + call.method +
                        " was added (UiActions::add before the scene loads)");
  if (!overloads->front().findOn(*object))
    part("component").fail("object \"" + call.targetPath + "\" has no component " + call.component);
  const UiValue passed = sampleOf(eventValue);
  // Catches calls that could not run, for example one without an argument on a click event when
  // every overload needs a value that None cannot supply.
  if (!UiActions::choose(*overloads, call.argument, passed)) {
    // The message names the kind that would be passed: the argument's if there is one, otherwise
    // the event's.
    const UiParamKind given = kindOf(call.argument) != UiParamKind::None ? kindOf(call.argument) : eventValue;
    part("argument").fail(call.component + "." + call.method + " takes " + overloadList(*overloads) + ", the call gives " +
                          engine::describe(given));
  }
  out = std::move(call);
}

}  // namespace engine
