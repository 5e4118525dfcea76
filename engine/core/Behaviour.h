#pragma once
// A behaviour: a component with per-frame hooks, routines and repeating calls.
#include <functional>
#include <string>
#include <string_view>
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
  bool started_ = false;
};

}  // namespace engine
