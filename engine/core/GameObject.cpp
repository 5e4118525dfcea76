/*
 * Keeps an object's name, tag, active state and component list in step with its world, and runs
 * the awake, onEnable and onDisable hooks that follow. The world hears of changes once
 * creationIndex_ is non-zero, while hooks wait for the object's live_ flag. Each component's
 * awoken_ makes awake run once, and its own live_ pairs onEnable with onDisable. Flags are set
 * before the hook they guard, so a hook that calls back in does not run it twice.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World* world, std::string name) : world_(world), name_(std::move(name)) {
  auto t = std::unique_ptr<Transform>(new Transform());
  t->owner_ = this;
  t->typeName_ = "Transform";
  // Taken before the move. The transform stays on the heap as the list grows, so this pointer
  // holds.
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Components go last-added first; the transform stays until the end.
  while (components_.size() > 1) components_.pop_back();
}

void GameObject::setName(std::string name) {
  if (name == name_) return;
  std::string old = std::move(name_);
  name_ = std::move(name);
  if (world_ && creationIndex_ != 0) world_->nameChanged(*this, old);
}

void GameObject::setTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  if (world_ && creationIndex_ != 0) world_->tagChanged(*this, old);
}

void GameObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  refreshActive();
}

void GameObject::refreshActive() {
  const Transform* parent = transform_->parent();
  // Reads the parent's stored result, so a parent must be refreshed before its children, as the
  // recursion below does.
  const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (world_ && creationIndex_ != 0) world_->activityChanged(*this);
    if (live_) {
      if (now) componentsBecameActive();
      else componentsBecameInactive();
    }
  }
  // Children copied before walking: a hook may re-parent or add children.
  const std::vector<Transform*> children = transform_->children();
  for (auto* child : children) child->gameObject().refreshActive();
}

void GameObject::componentsBecameActive() {
  // By index with the size read again, since a hook may add components and reallocate the list.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->removalRequested_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->awake();
    }
    // awake may have switched the object off.
    if (!activeInHierarchy_) return;
    if (c->enabled_ && !c->live_) {
      c->live_ = true;
      c->onEnable();
    }
  }
}

void GameObject::componentsBecameInactive() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->live_) {
      c->live_ = false;
      c->onDisable();
    }
    // Done even for a disabled behaviour; setEnabled itself makes no such calls.
    if (auto* b = dynamic_cast<Behaviour*>(c); b && world_) {
      world_->stopRoutinesOf(*b);
      world_->cancelInvokesOf(*b);
    }
  }
}

Component& GameObject::attachComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  if (world_ && creationIndex_ != 0) world_->componentAdded(c);
  if (live_ && activeInHierarchy_) {
    c.awoken_ = true;
    c.awake();
    // Checked again because awake may have changed these flags.
    if (activeInHierarchy_ && c.enabled_ && !c.live_) {
      c.live_ = true;
      c.onEnable();
    }
  }
  return c;
}

// Component members that need GameObject.
Transform& Component::transform() const { return owner_->transform(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on || dynamic_cast<Transform*>(this)) return;
  enabled_ = on;
  // The flag is kept; componentsBecameActive reads it later.
  if (!owner_ || !owner_->live_ || !owner_->activeInHierarchy_) return;
  if (on && !live_) {
    if (!awoken_) {
      awoken_ = true;
      awake();
    }
    live_ = true;
    onEnable();
  } else if (!on && live_) {
    live_ = false;
    onDisable();
  }
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy_; }

}  // namespace engine
