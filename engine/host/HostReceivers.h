#pragma once
// The table of component methods the host may call by name on a scene object. Fill it before scenes
// load, next to the type registration:
//
//   engine::HostReceivers::add("ReceiveRewardFromAndroid", &AdEmpty::ReceiveRewardFromAndroid);
//   engine::HostReceivers::add("SetAdTagToTrue", &AdEmpty::SetAdTagToTrue);
//
// A method takes nothing or one text (std::string or const std::string&); its result, if any, is
// dropped. A call that carries a text reaches methods without parameter too; one without a text passes
// the empty text to methods that take one.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

struct HostReceiver {
  std::type_index type = std::type_index(typeid(void));
  std::string method;
  /// Calls the method when `component` is of the receiver's type; false when it is not.
  std::function<bool(Component& component, const std::string& argument)> call;
};

class HostReceivers {
 public:
  /// Adding the same method of the same type again replaces the earlier entry.
  template <class T, class R>
    requires std::is_base_of_v<Component, T>
  static void add(std::string method, R (T::*fn)()) {
    addReceiver({typeid(T), std::move(method), [fn](Component& c, const std::string&) {
                   auto* target = dynamic_cast<T*>(&c);
                   if (!target) return false;
                   (target->*fn)();
                   return true;
                 }});
  }
  template <class T, class R, class P>
    requires std::is_base_of_v<Component, T> && std::is_same_v<std::remove_cvref_t<P>, std::string>
  static void add(std::string method, R (T::*fn)(P)) {
    addReceiver({typeid(T), std::move(method), [fn](Component& c, const std::string& argument) {
                   auto* target = dynamic_cast<T*>(&c);
                   if (!target) return false;
                   (target->*fn)(argument);
                   return true;
                 }});
  }

  /// Runs `method` on every component of `object` that has it, in component order; how many ran.
  /// Exceptions thrown by a receiver pass to the caller.
  static int deliver(GameObject& object, std::string_view method, const std::optional<std::string>& argument);
  /// Whether any type has a receiver of this name.
  static bool known(std::string_view method);

 private:
  static void addReceiver(HostReceiver receiver);
};

}  // namespace engine
