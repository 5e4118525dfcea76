/*
 * World poses are worked out on demand: the getters climb the parent chain and combine the stored
 * local position, rotation and scale, and no world value is cached. The world setters turn their
 * argument into local terms through the parent and then write the local value, which reports a
 * change through moved(). Watch counts are summed up the chain, so a transform can tell from its
 * own counter whether anyone below cares about a move. Code that changes parent_ must therefore
 * carry the counts from the old chain to the new one.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// fmod keeps the sign of its input, so -90 stays -90 and becomes 270 by adding a turn. The last
// step turns results such as 359.99999, which come from a tiny negative angle, into 0.
float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 359.9999f) d = 0.0f;
  return d;
}
}  // namespace

glm::quat quatFromEuler(const glm::vec3& degrees) {
  const glm::quat qy = glm::angleAxis(degrees.y * kDegToRad, glm::vec3(0, 1, 0));
  const glm::quat qx = glm::angleAxis(degrees.x * kDegToRad, glm::vec3(1, 0, 0));
  const glm::quat qz = glm::angleAxis(degrees.z * kDegToRad, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
  // R = Ry * Rx * Rz; m(row, col) below is the row-major element.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };
  // Rounding can leave the matrix element slightly beyond 1, for which asin would return NaN.
  const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // With x near 90 or -90 degrees the y and z turns share one axis and cannot be told apart, so
  // the other branch puts the whole turn into y and leaves z at 0.
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0.0f;
  }
  return {wrapDegrees(x * kRadToDeg), wrapDegrees(y * kRadToDeg), wrapDegrees(z * kRadToDeg)};
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::vec3 Transform::position() const {
  // The parent's matrix is enough: an object's own rotation and scale do not move its origin.
  return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::setPosition(const glm::vec3& p) {
  setLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p);
}

glm::quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const glm::quat& q) {
  // World rotation is parent times local, so the local one is the parent's inverse times the
  // wanted rotation. Normalizing keeps rounding from building up over repeated turns.
  assignLocalRotation(glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q));
}

glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

void Transform::translate(const glm::vec3& delta, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const glm::vec3& degrees, Space space) {
  const glm::quat turn = quatFromEuler(degrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the world case below multiplies
    // on the left.
    assignLocalRotation(glm::normalize(localRotation_ * turn));
  } else {
    setRotation(turn * rotation());
  }
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  // A target at the object's own position gives no direction, so the rotation stays as it is.
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  glm::vec3 up = worldUp;
  // An up vector nearly parallel to the view would make the cross product below almost zero.
  // Looking straight down, dir is (0, -1, 0), so z is taken as up; a view nearer the horizontal
  // takes y.
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
  // Columns of the rotation are right, up and forward in this left-handed frame.
  const glm::vec3 right = glm::normalize(glm::cross(up, dir));
  const glm::vec3 realUp = glm::cross(dir, right);
  glm::mat3 basis(right, realUp, dir);
  setRotation(glm::quat_cast(basis));
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  // Hanging a transform under its own descendant would close a loop, and every walk up the parents
  // would then run forever.
  if (newParent && newParent->isChildOf(*this)) return;
  // These are read before the links change, because they derive from the old chain.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  if (parent_) {
    // Has to run while parent_ is still the old one, since the walk begins there.
    addWatchesAbove(-static_cast<std::int64_t>(watchesBelow_));
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = newParent;
  if (parent_) {
    parent_->children_.push_back(this);
    addWatchesAbove(watchesBelow_);
  }
  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
    // Scale is carried over per axis: a world scale of 6 under a parent of 2 becomes 3. A parent
    // axis of 0 gives 0 instead of a division by zero.
    const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    localScale_ = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0.0f,
                            parentScale.y != 0 ? worldScale.y / parentScale.y : 0.0f,
                            parentScale.z != 0 ? worldScale.z / parentScale.z : 0.0f);
  }
  // A new chain of parents: the pose is another one even where the local values stay.
  moved();
  gameObject().refreshActive();
}

void Transform::addPoseWatch() {
  ++watchesHere_;
  ++watchesBelow_;
  addWatchesAbove(1);
}

void Transform::removePoseWatch() {
  // A removal without a matching add is ignored; the unsigned counters would otherwise wrap to
  // huge values.
  if (watchesHere_ == 0) return;
  --watchesHere_;
  --watchesBelow_;
  addWatchesAbove(-1);
}

void Transform::addWatchesAbove(std::int64_t n) {
  if (n == 0) return;
  for (Transform* t = parent_; t; t = t->parent_) t->watchesBelow_ = static_cast<std::uint32_t>(t->watchesBelow_ + n);
}

void Transform::noteMoved() { world().transformMoved(*this); }

Transform* Transform::getChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// Takes one name per pass and searches direct children only, the first match in sibling order
// winning. For "a/b" the first pass finds a, cuts the path to "b", and the second looks among a's
// children.
Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (auto* child : at->children_)
      if (child->gameObject().name() == name) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  // Only an empty path leaves the walk where it began, and that counts as not found.
  return const_cast<Transform*>(at == this ? nullptr : at);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// The index is the place after the object has been taken out: moving A to 2 in A, B, C gives B, C,
// A. Values out of range go to the nearest end.
void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

// The walk starts at this transform, so a transform counts as a child of itself.
bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

}  // namespace engine
