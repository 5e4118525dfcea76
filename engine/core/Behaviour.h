#pragma once
// A behaviour: a component with per-frame hooks, routines and repeating calls.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class Input;
class Prefs;
class Random;
class SceneManager;
class Template;
class Time;

/// Which per-frame hooks a behaviour type overrides; the world calls only those.
enum HookBits : unsigned char { kHookFixedUpdate = 1, kHookUpdate = 2, kHookLateUpdate = 4, kHookOnGUI = 8, kAllHooks = 15 };

class Behaviour : public Component {
 public:
  // Hooks, all optional, in the order the world calls them within a frame.
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onGUI() {}
  /// A trigger collider of this object started touching `other`, or `other` is a trigger touching us.
  virtual void onTriggerEnter(Collider& other) { (void)other; }

  bool started() const { return started_; }

  // Routines and repeating calls. They end when this behaviour's object is removed or switched off.
  /// Starts a routine that has no owner yet (member routines own themselves); returns it.
  Routine startRoutine(Routine routine) { return routine; }
  void stopAllRoutines();
  void stopRoutine(const Routine& routine);
  /// Calls `fn` once after `delaySeconds` of game time.
  void invoke(std::function<void()> fn, float delaySeconds);
  /// Calls `fn` after `delaySeconds`, then every `periodSeconds` of game time.
  void invokeRepeating(std::function<void()> fn, float delaySeconds, float periodSeconds);
  void cancelInvoke();

  // Shortcuts to the world's services.
  Time& time() const;
  Input& input() const;
  Prefs& prefs() const;
  Random& random() const;
  SceneManager& scenes() const;

 protected:
  Behaviour() = default;

 private:
  friend class World;
  template <class T>
    requires std::is_base_of_v<Behaviour, T>
  friend void noteHooks(T& behaviour);
  bool started_ = false;
  unsigned char hooks_ = kAllHooks;
  // Whether it ever had a routine waiting or a delayed call: removal and switching off look for them
  // only then.
  bool hadRoutines_ = false;
  bool hadInvokes_ = false;
};

/// Records which frame hooks `T` overrides, so that the world skips the others.
template <class T>
  requires std::is_base_of_v<Behaviour, T>
void noteHooks(T& behaviour) {
  using Hook = void (Behaviour::*)();
  unsigned char mask = 0;
  if (!std::is_same_v<decltype(&T::fixedUpdate), Hook>) mask |= kHookFixedUpdate;
  if (!std::is_same_v<decltype(&T::update), Hook>) mask |= kHookUpdate;
  if (!std::is_same_v<decltype(&T::lateUpdate), Hook>) mask |= kHookLateUpdate;
  if (!std::is_same_v<decltype(&T::onGUI), Hook>) mask |= kHookOnGUI;
  behaviour.hooks_ = mask;
}

}  // namespace engine
