#pragma once
// A component: a piece of data or behaviour attached to one game object.
#include <cstdint>
#include <string>

#include "engine/core/Handle.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  /// The world the owner lives in; only valid for objects in a world (not for template objects).
  World& world() const { return *world_; }
  bool inWorld() const { return world_ != nullptr; }
  /// Place among the components of its world (0 before it joins one): creation order.
  std::uint64_t worldOrder() const { return order_; }

  /// Name under which the type is registered for level data (empty for unregistered types).
  const std::string& typeName() const { return typeName_; }

  bool enabled() const { return enabled_; }
  /// Switching a component off calls onDisable; on again calls onEnable (when its object is active).
  void setEnabled(bool on);
  /// Enabled, and its object is active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// Lifecycle hooks called by the engine (see World for the order).
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  friend class TypeRegistry;
  friend void setTypeName(Component& component, std::string name);

  // What the frame's walks read of every component comes first, on the object's first cache line.
  GameObject* owner_ = nullptr;
  // Set when the component joins a world (its object's, once that object is in one).
  World* world_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  // True between an onEnable and the matching onDisable.
  bool live_ = false;
  bool removalRequested_ = false;
  // Taken out of its world (handles cleared); freed at the end of the removal pass.
  bool gone_ = false;
  std::uint64_t order_ = 0;
  // The world's list of live sets this component's type belongs to.
  const void* sets_ = nullptr;
  std::string typeName_;
};

}  // namespace engine
