#pragma once
// A scene object: name, tag, active flag, a transform and an ordered list of components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class GameObject final : public Object {
 public:
  /// A detached object (a template part) when `world` is null; World::createObject makes live ones.
  GameObject(World* world, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  /// Drawing layer, 0 to 31: a camera draws the object when its culling mask has this layer's bit.
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every parent active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Switching on calls awake (first time) and onEnable on components; off calls onDisable.
  void setActive(bool on);

  Transform& transform() const { return *transform_; }
  World* world() const { return world_; }
  /// Order of creation in its world; search results and update order follow it.
  std::uint64_t creationIndex() const { return creationIndex_; }
  /// Removal was requested and will happen at the end of the frame.
  bool removalPending() const { return removalRequested_; }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// This object first, then its children depth first; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* child : transform_->children())
      if (auto* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (auto* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
  }

  /// Adds a component; on a live active object its awake and onEnable run before this returns.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    if constexpr (requires { noteHooks(ref); }) noteHooks(ref);
    attachComponent(std::move(owned));
    return ref;
  }
  Component& attachComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// True once the object's world has run its creation step (scene objects after loading).
  bool isLive() const { return live_; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;

  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* child : transform_->children())
      child->gameObject().collectInChildren<T>(out, includeInactive);
  }
  // Recomputes activeInHierarchy below this object and runs the enable/disable hooks that follow.
  void refreshActive();
  void componentsBecameActive();
  void componentsBecameInactive();

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool live_ = false;
  bool removalRequested_ = false;
  bool persistent_ = false;
  // Taken out of its world; freed at the end of the removal pass.
  bool dead_ = false;
  std::uint64_t creationIndex_ = 0;
  Transform* transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
