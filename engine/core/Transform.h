#pragma once
// Position, rotation and scale of a game object, and its place in the tree. Every object has exactly one.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class Space { Self, World };

/// Builds a rotation from Euler angles in degrees: z first, then x, then y (yaw clockwise from above).
glm::quat quatFromEuler(const glm::vec3& degrees);
/// Euler angles in degrees, each in [0, 360), of a rotation (the inverse of quatFromEuler).
glm::vec3 eulerFromQuat(const glm::quat& q);

class Transform final : public Component {
 public:
  // Local values, relative to the parent. A write of the value already there changes nothing.
  glm::vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(const glm::vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    moved();
  }
  glm::quat localRotation() const { return localRotation_; }
  void setLocalRotation(const glm::quat& q) { assignLocalRotation(glm::normalize(q)); }
  glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const glm::vec3& degrees) { assignLocalRotation(quatFromEuler(degrees)); }
  glm::vec3 localScale() const { return localScale_; }
  void setLocalScale(const glm::vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    moved();
  }

  // World values, derived from the chain of parents.
  glm::vec3 position() const;
  void setPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void setRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
  /// Approximate world scale (product of local scales; exact without rotated, non-uniform parents).
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  glm::vec3 transformPoint(const glm::vec3& p) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 transformDirection(const glm::vec3& d) const { return rotation() * d; }

  /// Moves by `delta` world units, along the object's own axes (Self) or the world's.
  void translate(const glm::vec3& delta, Space space = Space::Self);
  /// Turns by Euler degrees about the object's own axes (Self) or the world's.
  void rotate(const glm::vec3& degrees, Space space = Space::Self);
  /// Turns so that forward points at `target` and up is as close to `worldUp` as possible.
  void lookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
  void lookAt(const Transform& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0)) {
    lookAt(target.position(), worldUp);
  }

  // The tree.
  Transform* parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the object keeps its world position, rotation and scale.
  void setParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* getChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  /// Child by name, or by a path of names joined with '/'; includes inactive children.
  Transform* find(std::string_view path) const;
  Transform& root();
  int siblingIndex() const;
  void setSiblingIndex(int index);
  bool isChildOf(const Transform& other) const;

  // Pose watches: a system that keeps a copy of world poses (the physics world) watches the transforms
  // it copies. A change to a watched transform, or to any parent of one, puts the changed transform on
  // its world's list of moved transforms (World::takeMovedTransforms), once until the list is taken.
  void addPoseWatch();
  void removePoseWatch();
  /// Watches on this transform itself.
  std::uint32_t poseWatches() const { return watchesHere_; }
  /// Watches on this transform or any below it.
  std::uint32_t poseWatchesBelow() const { return watchesBelow_; }
  /// On its world's list of moved transforms (changed since the list was last taken).
  bool moveMarked() const { return moveSlot_ != 0; }

 private:
  friend class GameObject;
  friend class World;

  void assignLocalRotation(const glm::quat& q) {
    if (q == localRotation_) return;
    localRotation_ = q;
    moved();
  }
  // Only what somebody watches is put on the list.
  void moved() {
    if (watchesBelow_ != 0 && moveSlot_ == 0 && inWorld()) noteMoved();
  }
  void noteMoved();
  void addWatchesAbove(std::int64_t n);
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint32_t watchesHere_ = 0;
  std::uint32_t watchesBelow_ = 0;
  // Place + 1 on the world's list of moved transforms; 0 when not on it.
  std::uint32_t moveSlot_ = 0;
};

}  // namespace engine
