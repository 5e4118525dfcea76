// Ray casts: Bullet's broadphase, exact tests for boxes and spheres, Bullet's narrowphase for the rest.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/Simulation.h"

namespace engine::physics::detail {

namespace {

// One hit as the caster finds it. The fraction is measured along the shortened segment that cast()
// builds, not along the whole ray, and the normal is in world space but need not have unit length.
// A part of -1 means the object's shape is not a compound; otherwise it is the child's index.
struct Found {
  const btCollisionObject* object = nullptr;
  int part = -1;
  btScalar fraction = 1.0f;
  btVector3 normal{0, 0, 0};
};

// Takes what Bullet's own ray test of one shape reports.
class ShapeResult final : public btCollisionWorld::RayResultCallback {
 public:
  // Has Bullet cast against convex shapes with its GJK caster in place of the default sub-simplex
  // one.
  ShapeResult() { m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    hit = true;
    fraction = r.m_hitFraction;
    normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (!all) m_closestHitFraction = fraction;
    return m_closestHitFraction;
  }
  bool all = false;
  bool hit = false;
  btScalar fraction = 1.0f;
  btVector3 normal{0, 0, 0};
};

// Walks the broadphase along the segment and tests each shape it meets: boxes and spheres exactly here
// (Bullet's rounded box edges would put hits up to a margin off), everything else with Bullet.
class RayCaster final : public btBroadphaseRayCallback {
 public:
  // Bullet's tree walk reads the inverse direction, the signs and m_lambda_max, so they must be
  // set before rayTest(). The two points must differ, since dir is normalized. From (0,0,0) to
  // (0,0,4), dir is (0,0,1), the x and y inverses become BT_LARGE_FLOAT instead of a division by
  // zero, and m_lambda_max is 4.
  RayCaster(const btVector3& from, const btVector3& to, bool all) : from_(from), to_(to), all_(all) {
    fromTransform_.setIdentity();
    fromTransform_.setOrigin(from);
    toTransform_.setIdentity();
    toTransform_.setOrigin(to);
    btVector3 dir = to - from;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = dir.dot(to - from);
  }

  // No group or trigger flag is looked at here, so triggers are tested like solid colliders.
  bool process(const btBroadphaseProxy* proxy) override {
    if (!all_ && closest_ == 0.0f) return false;
    // A shape lies within its bounds, so bounds entered at 0.5 cannot give a nearer hit than one
    // already found at 0.3, and the costlier shape test is skipped.
    if (!all_ && entry(proxy->m_aabbMin, proxy->m_aabbMax) > closest_) return true;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound()) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      // The child index travels with the hit as its part; hitCollider() uses it to index the
      // body's children, so both lists must keep the same order.
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        test(object, compound->getChildShape(i), object->getWorldTransform() * compound->getChildTransform(i), i);
    } else {
      test(object, shape, object->getWorldTransform(), -1);
    }
    return true;
  }

  std::vector<Found> found;

 private:
  // Fraction of the segment at which it enters the box [lo, hi] (0 when it starts inside).
  btScalar entry(const btVector3& lo, const btVector3& hi) const {
    btScalar enter = 0.0f;
    const btVector3 d = to_ - from_;
    for (int i = 0; i < 3; ++i) {
      // An axis the segment does not move along sets no entry point and would divide by zero.
      if (d[i] == 0.0f) continue;
      const btScalar t = ((d[i] > 0.0f ? lo[i] : hi[i]) - from_[i]) / d[i];
      enter = std::max(enter, t);
    }
    return enter;
  }

  // When only the nearest hit is wanted, found holds at most one entry and an equal fraction
  // replaces the earlier one. Otherwise each hit is appended, in the order the broadphase gives
  // them.
  void report(const btCollisionObject* object, int part, btScalar fraction, const btVector3& normal) {
    if (!all_) {
      if (fraction > closest_) return;
      closest_ = fraction;
      found.clear();
    }
    found.push_back({object, part, fraction, normal});
  }

  void test(btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose, int part) {
    const btVector3 localFrom = pose.invXform(from_);
    // The direction keeps the segment's full length, so every t below is already a fraction of the
    // segment. The transpose undoes the rotation only because the pose carries no scale.
    const btVector3 localDir = pose.getBasis().transpose() * (to_ - from_);
    switch (shape->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE: {
        const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
          // Nearly parallel to this pair of faces: a start outside them can never get in, and one
          // between them leaves the other axes to decide.
          if (btFabs(localDir[i]) < 1e-12f) {
            if (btFabs(localFrom[i]) > half[i]) return;
            continue;
          }
          btScalar t0 = (-half[i] - localFrom[i]) / localDir[i];
          btScalar t1 = (half[i] - localFrom[i]) / localDir[i];
          if (t0 > t1) std::swap(t0, t1);
          // The last pair of faces to be entered is the one the ray hits, so its axis gives the
          // normal. With half size 1, a start at x = -3 and a direction of 8 along x, t0 is 0.25
          // and t1 is 0.5: the hit is at 0.25 with normal -x.
          if (t0 > enter) {
            enter = t0;
            axis = i;
          }
          leave = std::min(leave, t1);
        }
        // A ray that starts inside passes out without a hit.
        if (axis < 0 || enter > leave || enter < 0.0f || enter > 1.0f) return;
        btVector3 normal(0, 0, 0);
        normal[axis] = localDir[axis] > 0.0f ? -1.0f : 1.0f;
        report(object, part, enter, pose.getBasis() * normal);
        return;
      }
      case SPHERE_SHAPE_PROXYTYPE: {
        const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
        const btScalar a = localDir.length2();
        const btScalar b = localFrom.dot(localDir);
        const btScalar c = localFrom.length2() - r * r;
        // A start inside the sphere gives no hit, as with boxes, and neither does a ray heading
        // away. What is left has its smaller root at zero or above, so t needs no lower check.
        if (c < 0.0f || b > 0.0f) return;
        const btScalar disc = b * b - a * c;
        if (disc < 0.0f) return;
        // The smaller root of a*t*t + 2*b*t + c = 0. With radius 1, a start at x = -3 and a
        // direction of 8 along x, a is 64, b is -24, c is 8 and disc is 64, so t is (24 - 8) / 64
        // = 0.25.
        const btScalar t = (-b - btSqrt(disc)) / a;
        if (t > 1.0f) return;
        report(object, part, t, pose.getBasis() * (localFrom + localDir * t));
        return;
      }
      default: {
        ShapeResult result;
        result.all = all_;
        // Starting from the nearest hit so far makes the callback turn down anything farther.
        result.m_closestHitFraction = all_ ? 1.0f : closest_;
        btCollisionWorld::rayTestSingle(fromTransform_, toTransform_, object, shape, pose, result);
        if (result.hit) report(object, part, result.fraction, result.normal);
        return;
      }
    }
  }

  btVector3 from_, to_;
  btTransform fromTransform_, toTransform_;
  bool all_;
  btScalar closest_ = 1.0f;
};

// Distances along the ray where it is inside the box [lo, hi]; false when it misses.
bool clip(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& lo, const glm::vec3& hi, float& enter,
          float& leave) {
  enter = -std::numeric_limits<float>::infinity();
  leave = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    // Handled apart because a start exactly on a face would otherwise give 0 / 0.
    if (dir[i] == 0.0f) {
      if (origin[i] < lo[i] || origin[i] > hi[i]) return false;
      continue;
    }
    float t0 = (lo[i] - origin[i]) / dir[i];
    float t1 = (hi[i] - origin[i]) / dir[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  return enter <= leave;
}

// A collider with its own object is named by the tag directly; a body's tag leads to the child
// that was hit. Null when neither applies, and cast() then drops the hit.
Collider* hitCollider(const Found& f) {
  const auto* tag = static_cast<const ObjectTag*>(f.object->getUserPointer());
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider->collider;
  if (!tag->body) return nullptr;
  const auto& children = tag->body->children;
  if (f.part < 0 || static_cast<std::size_t>(f.part) >= children.size()) return nullptr;
  return children[f.part]->collider;
}

}  // namespace

// The results are cleared first, so every early return leaves them empty.
bool Simulation::cast(const Ray& ray, float maxDistance, bool all, std::vector<RaycastHit>& out) {
  out.clear();
  const glm::vec3 origin = ray.origin;
  const float length = glm::length(ray.direction);
  // One sum checks all three coordinates, since a NaN or an infinity in any of them carries
  // through.
  if (!std::isfinite(origin.x + origin.y + origin.z) || !std::isfinite(length) || length < 1e-12f) return false;
  // Written as a negation so that NaN is refused too.
  if (!(maxDistance > 0.0f)) return false;
  const glm::vec3 dir = ray.direction / length;

  // Must come before the bounds are read, or the ray would be clipped against where the colliders
  // used to be.
  syncForQuery();
  if (colliders.empty()) return false;
  btVector3 lo, hi;
  broadphase->getBroadphaseAabb(lo, hi);
  // A ray without end is cut where it leaves the bounds of every collider.
  float enter = 0.0f, leave = 0.0f;
  // The extra unit on each side gives flat bounds some depth; without it near could equal far and
  // the ray would be refused. Bounds from 0 to 10 on x, seen from x = -5, give enter 4 and leave
  // 16.
  if (!clip(origin, dir, toGlm(lo) - glm::vec3(1.0f), toGlm(hi) + glm::vec3(1.0f), enter, leave)) return false;
  const float near = std::max(enter, 0.0f);
  const float far = std::min(leave, maxDistance);
  if (!(near < far)) return false;

  const btVector3 from = toBt(origin + dir * near);
  const btVector3 to = toBt(origin + dir * far);
  RayCaster caster(from, to, all);
  broadphase->rayTest(from, to, caster);

  std::unordered_map<const Collider*, std::size_t> seen;
  for (const Found& f : caster.found) {
    Collider* c = hitCollider(f);
    if (!c) continue;
    RaycastHit hit;
    hit.collider = c;
    // Turns the fraction back into a distance from the ray's real origin: near 4, far 10 and
    // fraction 0.5 give 7.
    hit.distance = near + f.fraction * (far - near);
    if (hit.distance > maxDistance) continue;
    hit.point = origin + dir * hit.distance;
    glm::vec3 normal = toGlm(f.normal);
    const float n = glm::length(normal);
    // Sphere normals arrive with the radius as their length. One too short or not finite to
    // normalize is replaced by the direction back along the ray.
    hit.normal = std::isfinite(n) && n > 1e-6f ? normal / n : -dir;
    if (all) {
      // Maps each collider to its place in the results, so it appears once, with its nearest hit.
      auto [it, fresh] = seen.emplace(c, out.size());
      if (fresh) out.push_back(hit);
      else if (hit.distance < out[it->second].distance) out[it->second] = hit;
    } else {
      out.push_back(hit);
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return !out.empty();
}

}  // namespace engine::physics::detail
