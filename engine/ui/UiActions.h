#pragma once
// The table of component methods that level data may call from interface events (a button's onClick, a
// slider's onValueChanged, ...). Fill it before scenes load, next to the type registration:
//
//   engine::UiActions::add("menuManager", "loadLevel", &menuManager::loadLevel);
//   engine::UiActions::add("Settings", "SetVolume", &Settings::SetVolume);
//
// A method takes nothing, or one int, float, bool or text (std::string or const std::string&); its
// result, if any (a started routine, say), is dropped. One name may be added with several parameter
// kinds; the call picks the one that fits its argument.
// The engine adds "GameObject" "setActive" (true or false) on the target object itself.
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

/// An argument of an interface call: none, or one int, float, bool or text.
using UiValue = std::variant<std::monostate, int, float, bool, std::string>;

enum class UiParamKind { None, Int, Float, Bool, String };

const char* describe(UiParamKind kind);
UiParamKind kindOf(const UiValue& value);
/// `value` as a `kind` argument: int and float convert both ways (float to int toward zero), a value to
/// None is dropped; anything else does not convert and gives false.
bool convertValue(const UiValue& value, UiParamKind kind, UiValue& out);

struct UiAction {
  std::string component;
  std::string method;
  UiParamKind parameter = UiParamKind::None;
  /// The component of this type on an object, or nullptr.
  std::function<Component*(const GameObject&)> findOn;
  /// Calls the method on `target` (found with findOn) with an argument already of `parameter`'s kind.
  std::function<void(Component& target, const UiValue& argument)> call;
};

class UiActions {
 public:
  template <class T, class R, class... A>
    requires std::is_base_of_v<Component, T>
  static void add(std::string component, std::string method, R (T::*fn)(A...)) {
    addMember<T, R (T::*)(A...), A...>(std::move(component), std::move(method), fn);
  }
  template <class T, class R, class... A>
    requires std::is_base_of_v<Component, T>
  static void add(std::string component, std::string method, R (T::*fn)(A...) const) {
    addMember<T, R (T::*)(A...) const, A...>(std::move(component), std::move(method), fn);
  }

  /// Adds a call that is not a plain member function (engine calls such as GameObject.setActive).
  static void add(UiAction action) { registerAction(std::move(action)); }

  /// Every overload of component.method, or nullptr when none was added.
  static const std::vector<UiAction>* find(std::string_view component, std::string_view method);
  /// The overload to call with `argument` (none when the call has no argument of its own, in which case
  /// `eventValue`, the widget's value, is offered first, then the overload without parameter).
  static const UiAction* choose(const std::vector<UiAction>& overloads, const UiValue& argument,
                                const UiValue& eventValue);
  /// Names that were added, "component.method", for messages.
  static std::vector<std::string> names();

 private:
  template <class P>
  static constexpr UiParamKind paramKind() {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, int>) return UiParamKind::Int;
    else if constexpr (std::is_same_v<D, float>) return UiParamKind::Float;
    else if constexpr (std::is_same_v<D, bool>) return UiParamKind::Bool;
    else if constexpr (std::is_same_v<D, std::string>) return UiParamKind::String;
    else static_assert(sizeof(P) == 0, "interface calls take nothing, or one int, float, bool or std::string");
  }

  template <class T, class Fn, class... A>
  static void addMember(std::string component, std::string method, Fn fn) {
    static_assert(sizeof...(A) <= 1, "interface calls take at most one argument");
    UiAction action;
    action.component = std::move(component);
    action.method = std::move(method);
    action.findOn = [](const GameObject& object) -> Component* { return object.getComponent<T>(); };
    if constexpr (sizeof...(A) == 0) {
      action.parameter = UiParamKind::None;
      action.call = [fn](Component& target, const UiValue&) { (static_cast<T&>(target).*fn)(); };
    } else {
      using P = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
      action.parameter = paramKind<P>();
      action.call = [fn](Component& target, const UiValue& argument) {
        (static_cast<T&>(target).*fn)(std::get<P>(argument));
      };
    }
    registerAction(std::move(action));
  }
  static void registerAction(UiAction action);
};

}  // namespace engine
