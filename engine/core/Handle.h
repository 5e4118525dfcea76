#pragma once
// Weak handles: every kept reference to a scene object or component. A handle reads as none once the
// object it names has been removed, never as a dangling pointer.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/ObjectArena.h"

namespace engine {

class Object;

/// Shared between an object and every handle to it; the object clears it when it is removed.
struct LifeCell {
  Object* target = nullptr;
};

/// Base of everything a handle can name (game objects and components).
class Object {
 public:
  // The cell is made right after the object, from the same arena, so the two sit side by side.
  Object() : cell_(std::allocate_shared<LifeCell>(arena::Allocator<LifeCell>{}, LifeCell{this})) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { cell_->target = nullptr; }

  const std::shared_ptr<LifeCell>& lifeCell() const { return cell_; }

  // Objects and components come from the arena (see ObjectArena.h), in the order they are made.
  static void* operator new(std::size_t bytes) { return arena::allocate(bytes); }
  static void operator delete(void* p) noexcept { arena::release(p); }

 private:
  std::shared_ptr<LifeCell> cell_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : cell_(object ? object->lifeCell() : nullptr) {}
  Handle(T& object) : cell_(object.lifeCell()) {}
  template <class U>
    requires std::is_base_of_v<T, U>
  Handle(const Handle<U>& other) : cell_(other.cell()) {}

  /// The object, or nullptr once it has been removed (or was never set).
  T* get() const {
    if (!cell_ || !cell_->target) return nullptr;
    // A handle is only ever made from a T (or something derived from it), so the cast is exact.
    return static_cast<T*>(cell_->target);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { cell_.reset(); }

  const std::shared_ptr<LifeCell>& cell() const { return cell_; }

  /// Handles are equal when they name the same living object; two removed handles are equal.
  template <class U>
  bool operator==(const Handle<U>& other) const {
    return static_cast<const void*>(rawTarget()) == static_cast<const void*>(other.rawTarget());
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* other) const { return get() == other; }

  Object* rawTarget() const { return cell_ ? cell_->target : nullptr; }

 private:
  std::shared_ptr<LifeCell> cell_;
};

/// A handle cast down to a derived type; none when the object is not of that type.
template <class T, class U>
Handle<T> handleCast(const Handle<U>& h) {
  return Handle<T>(dynamic_cast<T*>(h.get()));
}

}  // namespace engine
