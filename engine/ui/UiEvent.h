#pragma once
// An interface event: a list of C++ listeners added at run time and a list of calls from level data.
//   button.onClick.addListener([this] { selectUnit(0); });
// Level data gives the calls as an array of PersistentCall objects under the event's field name.
// invoke() runs the level-data calls first, then the listeners, each once, in the order they were added.
// A listener added or removed while the event runs takes effect from the next invoke.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/PersistentCall.h"

namespace engine {

template <class... A>
class UiEvent {
 public:
  static_assert(sizeof...(A) <= 1, "interface events pass at most one value");
  using Listener = std::function<void(A...)>;
  using ListenerId = std::uint64_t;

  /// Level data's calls; copied with the widget when a template is instantiated.
  std::vector<PersistentCall> persistentCalls;
  /// Name used in log lines ("onClick of Canvas/Button"); set by the owning widget.
  std::string name = "interface event";

  ListenerId addListener(Listener listener) {
    listeners_.push_back({++lastId_, std::move(listener)});
    return lastId_;
  }
  void removeListener(ListenerId id) { std::erase_if(listeners_, [id](const auto& e) { return e.first == id; }); }
  /// Removes the C++ listeners; level data's calls stay.
  void removeAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  void invoke(A... args) const {
    const UiValue value = toValue(args...);
    const auto calls = persistentCalls;
    for (const auto& call : calls) call.invoke(value, name);
    const auto listeners = listeners_;
    for (const auto& entry : listeners)
      if (entry.second) entry.second(args...);
  }

 private:
  static UiValue toValue() { return {}; }
  template <class V>
  static UiValue toValue(const V& v) {
    return UiValue(v);
  }

  std::vector<std::pair<ListenerId, Listener>> listeners_;
  ListenerId lastId_ = 0;
};

template <class V>
constexpr UiParamKind uiParamKindOf() {
  if constexpr (std::is_same_v<V, int>) return UiParamKind::Int;
  else if constexpr (std::is_same_v<V, float>) return UiParamKind::Float;
  else if constexpr (std::is_same_v<V, bool>) return UiParamKind::Bool;
  else return UiParamKind::String;
}

template <class... A>
struct FieldCodec<UiEvent<A...>> {
  static std::string describe() { return "array of interface calls"; }
  static void read(UiEvent<A...>& out, const nlohmann::json& v, const BindContext& ctx) {
    if (!v.is_array()) ctx.fail("expected an array of calls, found " + describeJson(v));
    UiParamKind passed = UiParamKind::None;
    if constexpr (sizeof...(A) == 1) passed = uiParamKindOf<std::remove_cvref_t<A>...>();
    std::vector<PersistentCall> calls(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      BindContext element = ctx;
      element.field = ctx.field + "[" + std::to_string(i) + "]";
      FieldCodec<PersistentCall>::read(calls[i], v[i], element, passed);
    }
    out.persistentCalls = std::move(calls);
  }
  static void copy(const UiEvent<A...>& from, UiEvent<A...>& to, const RemapContext& remap) {
    FieldCodec<std::vector<PersistentCall>>::copy(from.persistentCalls, to.persistentCalls, remap);
  }
};

}  // namespace engine
