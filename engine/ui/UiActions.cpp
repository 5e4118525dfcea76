/*
 * Keeps one table from a component and method name to its overloads and picks the overload that
 * fits an interface call. Registration fills the table, find looks a name up, and choose ranks the
 * overloads against the call's argument or the event's value. choose gives no converted value: the
 * chosen overload may take another kind, so convertValue has to run before its call.
 */
#include "engine/ui/UiActions.h"

#include <cmath>
#include <map>

namespace engine {

namespace {

using Key = std::pair<std::string, std::string>;

// Built on first use, so registrations made during static initialisation find it ready.
std::map<Key, std::vector<UiAction>, std::less<>>& table() {
  static std::map<Key, std::vector<UiAction>, std::less<>> actions;
  return actions;
}

}  // namespace

const char* describe(UiParamKind kind) {
  switch (kind) {
    case UiParamKind::None: return "nothing";
    case UiParamKind::Int: return "a whole number";
    case UiParamKind::Float: return "a number";
    case UiParamKind::Bool: return "true or false";
    case UiParamKind::String: return "a text";
  }
  return "?";
}

// The case numbers are positions in UiValue; reordering that variant breaks this switch.
UiParamKind kindOf(const UiValue& value) {
  switch (value.index()) {
    case 1: return UiParamKind::Int;
    case 2: return UiParamKind::Float;
    case 3: return UiParamKind::Bool;
    case 4: return UiParamKind::String;
    default: return UiParamKind::None;
  }
}

bool convertValue(const UiValue& value, UiParamKind kind, UiValue& out) {
  const UiParamKind from = kindOf(value);
  if (kind == UiParamKind::None) {
    out = UiValue{};
    return true;
  }
  if (from == kind) {
    out = value;
    return true;
  }
  if (from == UiParamKind::Int && kind == UiParamKind::Float) {
    out = static_cast<float>(std::get<int>(value));
    return true;
  }
  if (from == UiParamKind::Float && kind == UiParamKind::Int) {
    const float f = std::get<float>(value);
    // NaN and infinity have no int value; 2.9 gives 2 and -2.9 gives -2.
    if (!std::isfinite(f)) return false;
    out = static_cast<int>(std::trunc(f));
    return true;
  }
  return false;
}

void UiActions::registerAction(UiAction action) {
  auto& overloads = table()[Key{action.component, action.method}];
  // Registering the same name and kind again replaces the entry, so a kind occurs at most once per
  // name.
  for (auto& existing : overloads)
    if (existing.parameter == action.parameter) {
      existing = std::move(action);
      return;
    }
  overloads.push_back(std::move(action));
}

const std::vector<UiAction>* UiActions::find(std::string_view component, std::string_view method) {
  auto& t = table();
  auto it = t.find(Key{std::string(component), std::string(method)});
  return it == t.end() ? nullptr : &it->second;
}

const UiAction* UiActions::choose(const std::vector<UiAction>& overloads, const UiValue& argument,
                                  const UiValue& eventValue) {
  auto exact = [&](UiParamKind kind) -> const UiAction* {
    for (const auto& a : overloads)
      if (a.parameter == kind) return &a;
    return nullptr;
  };
  auto converting = [&](const UiValue& v) -> const UiAction* {
    UiValue ignored;
    for (const auto& a : overloads)
      if (a.parameter != UiParamKind::None && convertValue(v, a.parameter, ignored)) return &a;
    return nullptr;
  };
  // A call's own argument hides the event value, even when no overload accepts it.
  if (kindOf(argument) != UiParamKind::None) {
    if (auto* a = exact(kindOf(argument))) return a;
    return converting(argument);
  }
  if (kindOf(eventValue) != UiParamKind::None) {
    if (auto* a = exact(kindOf(eventValue))) return a;
    // For a float event with overloads taking nothing and an int, the one taking nothing wins over
    // a conversion.
    if (auto* a = exact(UiParamKind::None)) return a;
    return converting(eventValue);
  }
  return exact(UiParamKind::None);
}

std::vector<std::string> UiActions::names() {
  std::vector<std::string> out;
  for (const auto& [key, overloads] : table()) out.push_back(key.first + "." + key.second);
  return out;
}

}  // namespace engine
