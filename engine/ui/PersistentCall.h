#pragma once
// A call stored in level data on an interface event:
//   {"target": "Menu/Manager", "component": "menuManager", "method": "loadLevel", "argument": "menu-c#"}
// "argument" is optional (a text, whole number, number or true/false). Without one, a value-changed event
// passes the widget's value when the method takes one. The component and method must be in UiActions.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiActions.h"

namespace engine {

struct PersistentCall {
  Handle<GameObject> target;
  /// The path as written in level data; for messages.
  std::string targetPath;
  std::string component;
  std::string method;
  UiValue argument;

  /// Runs the call; when it cannot (target gone, no such component on it, no overload for the value)
  /// it logs one error line naming `eventName` and the call, and does nothing.
  void invoke(const UiValue& eventValue, const std::string& eventName) const;
  /// "menuManager.loadLevel on Menu/Manager".
  std::string describe() const;
};

template <>
struct FieldCodec<PersistentCall> {
  static std::string describe() { return "interface call"; }
  /// Checks at load time that the target exists and has the component, and that the method was added to
  /// UiActions with a parameter the argument fits. `eventValue` is the kind the event passes (None for
  /// clicks), used to check calls that give no argument.
  static void read(PersistentCall& out, const nlohmann::json& v, const BindContext& ctx,
                   UiParamKind eventValue = UiParamKind::None);
  static void copy(const PersistentCall& from, PersistentCall& to, const RemapContext& remap) {
    FieldCodec<Handle<GameObject>>::copy(from.target, to.target, remap);
    to.targetPath = from.targetPath;
    to.component = from.component;
    to.method = from.method;
    to.argument = from.argument;
  }
};

}  // namespace engine
