// Bringing the Bullet world up to date with transforms and component fields: shapes, poses, bodies.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Simulation.h"

namespace engine::physics::detail {

namespace {

// Below this a shape has no size; thinner box sides are thickened to kThin.
constexpr float kTiny = 1e-6f;
constexpr float kThin = 1e-4f;
constexpr float kSmallestMass = 0.001f;

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Bitwise, so a mass that stays NaN counts as unchanged and is not handled and reported again at
// each sync.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Sizes that differ only by rounding keep the shape that is built.
bool sameSize(const glm::vec3& a, const glm::vec3& b) {
  // The tolerance is absolute up to size 1 and relative above it: 0.000001 for a side of 0.5,
  // 0.0001 for one of 100.
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > 1e-6f * std::max(1.0f, std::abs(b[i]))) return false;
  return true;
}

// `kind` must match the collider's real class, since the casts are unchecked. A mesh's file name
// is not among these fields; fieldsUnchanged compares it separately.
ShapeFields readFields(const Collider& c, ShapeKind kind) {
  ShapeFields f;
  f.center = c.center;
  f.isTrigger = c.isTrigger;
  switch (kind) {
    case ShapeKind::Box: f.params = static_cast<const BoxCollider&>(c).size; break;
    case ShapeKind::Sphere: f.params.x = static_cast<const SphereCollider&>(c).radius; break;
    case ShapeKind::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      f.params = {capsule.radius, capsule.height, 0.0f};
      f.option = capsule.direction;
      break;
    }
    case ShapeKind::Mesh: f.option = static_cast<int>(static_cast<const MeshCollider&>(c).mesh); break;
  }
  return f;
}

// Bitwise, so that a NaN that stays put is no change.
bool sameFields(const ShapeFields& a, const ShapeFields& b) {
  return std::memcmp(&a.center, &b.center, sizeof a.center) == 0 &&
         std::memcmp(&a.params, &b.params, sizeof a.params) == 0 && a.option == b.option && a.isTrigger == b.isTrigger;
}

bool fieldsUnchanged(const ColliderProxy& p) {
  if (!sameFields(readFields(*p.collider, p.kind), p.fields)) return false;
  return p.kind != ShapeKind::Mesh || static_cast<const MeshCollider&>(*p.collider).meshFile == p.meshFile;
}

// What `dims` holds depends on the kind: half extents for a box, the radius in x for a sphere,
// radius, cylinder length and axis for a capsule, the signed scale for a mesh. When `ok` is false,
// neither `dims` nor `pose` may be used.
struct Measure {
  bool ok = false;
  glm::vec3 dims{0.0f};
  btTransform pose = btTransform::getIdentity();
};

// World pose and world-scaled size of a collider's shape.
Measure measure(ColliderProxy& p, const Transform& t) {
  Measure out;
  const glm::mat4 m = t.localToWorldMatrix();
  const glm::quat r = t.rotation();
  for (int c = 0; c < 4; ++c)
    if (!finite(glm::vec3(m[c])) || !std::isfinite(m[c][3])) return out;
  // One test covers all four: a NaN or an infinity in any component keeps the sum from being
  // finite.
  if (!std::isfinite(r.w + r.x + r.y + r.z)) return out;
  // Scale along the object's own axes, signed (mirrored objects keep their sign); exact without turned,
  // unevenly scaled parents.
  const glm::vec3 s = t.lossyScale();
  if (!finite(s)) return out;
  const glm::vec3 a = glm::abs(s);
  const glm::vec3 centre = glm::vec3(m * glm::vec4(p.fields.center, 1.0f));
  if (!finite(centre) || !finite(p.fields.params)) return out;
  out.pose = btTransform(toBt(r), toBt(centre));
  switch (p.kind) {
    case ShapeKind::Box: {
      // Negative sizes count as positive. A size of (2, 0, 2) at scale 1 gives halves (1, 0, 1),
      // which has a size, and the flat side is then raised to 0.0001.
      const glm::vec3 half = glm::abs(p.fields.params * a) * 0.5f;
      out.ok = std::max({half.x, half.y, half.z}) > kTiny;
      out.dims = glm::max(half, glm::vec3(kThin));
      break;
    }
    case ShapeKind::Sphere: {
      const float radius = std::abs(p.fields.params.x) * std::max({a.x, a.y, a.z});
      out.ok = radius > kTiny;
      out.dims = {radius, 0.0f, 0.0f};
      break;
    }
    case ShapeKind::Capsule: {
      int axis = p.fields.option;
      if (axis < 0 || axis > 2) {
        if (!p.warned)
          log::warning("CapsuleCollider on \"" + objectPath(p.collider->gameObject()) + "\": direction " +
                       std::to_string(axis) + " is not 0 (x), 1 (y) or 2 (z); 1 is used");
        // The flag belongs to the proxy and is shared with meshSource, so a bad field is not
        // logged again at each refresh.
        p.warned = true;
        axis = 1;
      }
      // The two axes across the capsule: for axis 1 these are 2 and 0.
      const float radius = std::abs(p.fields.params.x) * std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
      const float height = std::abs(p.fields.params.y) * a[axis];
      out.ok = radius > kTiny;
      // Radius 0.5 and height 2 along y at scale (1, 2, 1) give a height of 4 and a cylinder of 3
      // between the caps; a height below two radii gives 0, a plain ball. The axis travels in z so
      // that a changed direction shows up in sameSize and rebuilds the shape.
      out.dims = {radius, std::max(height - 2.0f * radius, 0.0f), static_cast<float>(axis)};
      break;
    }
    case ShapeKind::Mesh:
      out.ok = a.x > 0.0f || a.y > 0.0f || a.z > 0.0f;
      // The sign is kept so that bakeMesh mirrors the vertices of a mirrored object.
      out.dims = s;
      break;
  }
  return out;
}

// Returns null on failure, reported once per proxy. Loader exceptions are turned into that null
// here, so one unreadable mesh does not end the sync for the other colliders.
std::shared_ptr<const TriangleMesh> meshSource(ColliderProxy& p) {
  const auto& c = static_cast<const MeshCollider&>(*p.collider);
  if (c.mesh != MeshKind::File) return builtInMesh(c.mesh);
  auto fail = [&](const std::string& problem) -> std::shared_ptr<const TriangleMesh> {
    if (!p.warned) log::error("MeshCollider on \"" + objectPath(c.gameObject()) + "\": " + problem);
    p.warned = true;
    return nullptr;
  };
  if (c.meshFile.empty()) return fail("mesh \"file\" needs a meshFile");
  try {
    return c.world().assets().load<TriangleMesh>(c.meshFile);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

// Scaled copy of a mesh without the triangles that scaling flattened; false when none is left.
bool bakeMesh(MeshData& mesh, const glm::vec3& scale) {
  const TriangleMesh& source = *mesh.source;
  mesh.vertices.clear();
  mesh.indices.clear();
  mesh.vertices.reserve(source.vertices.size() * 3);
  for (const glm::vec3& v : source.vertices) {
    const glm::vec3 w = v * scale;
    mesh.vertices.insert(mesh.vertices.end(), {w.x, w.y, w.z});
  }
  const auto vertex = [&](int i) {
    return glm::vec3(mesh.vertices[3 * i], mesh.vertices[3 * i + 1], mesh.vertices[3 * i + 2]);
  };
  // Vertices are all kept, even unused ones, so the source's indices stay valid. The bound skips
  // an incomplete triangle at the end.
  for (std::size_t i = 0; i + 2 < source.indices.size(); i += 3) {
    const int a = source.indices[i], b = source.indices[i + 1], c = source.indices[i + 2];
    const glm::vec3 n = glm::cross(vertex(b) - vertex(a), vertex(c) - vertex(a));
    // n is twice the triangle's area in length, so the limit on its square drops areas below about
    // 5e-8.
    if (glm::dot(n, n) > 1e-14f) mesh.indices.insert(mesh.indices.end(), {a, b, c});
  }
  if (mesh.indices.empty()) return false;
  // Bullet keeps pointers into these vectors and does not copy them, so they must not change or
  // move while a shape uses the array.
  mesh.array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(mesh.indices.size() / 3), mesh.indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(source.vertices.size()), mesh.vertices.data(), static_cast<int>(3 * sizeof(float)));
  return true;
}

// Makes the shape for `dims`; false when there is nothing to make (a mesh left without triangles).
bool buildShape(ColliderProxy& p, const glm::vec3& dims) {
  // The shape goes before the array because a mesh shape refers to it. The caller must have taken
  // the collider out first, so that nothing in the Bullet world still uses the old shape.
  p.shape.reset();
  p.mesh.array.reset();
  switch (p.kind) {
    case ShapeKind::Box: p.shape = std::make_unique<btBoxShape>(toBt(dims)); break;
    case ShapeKind::Sphere: p.shape = std::make_unique<btSphereShape>(dims.x); break;
    case ShapeKind::Capsule:
      // Exact comparison works because measure stored a whole number from 0 to 2. Bullet takes the
      // height without the caps, as dims.y holds it.
      if (dims.z == 0.0f) p.shape = std::make_unique<btCapsuleShapeX>(dims.x, dims.y);
      else if (dims.z == 2.0f) p.shape = std::make_unique<btCapsuleShapeZ>(dims.x, dims.y);
      else p.shape = std::make_unique<btCapsuleShape>(dims.x, dims.y);
      break;
    case ShapeKind::Mesh:
      p.mesh.source = meshSource(p);
      if (!p.mesh.source || !bakeMesh(p.mesh, dims)) return false;
      p.shape = std::make_unique<btBvhTriangleMeshShape>(p.mesh.array.get(), true);
      break;
  }
  // The collision object outlives a rebuild and would otherwise keep pointing at the freed shape.
  if (p.object) p.object->setCollisionShape(p.shape.get());
  return true;
}

// The pose as seen from the body: with an unturned body at x = 10, a collider at x = 12 lands at
// 2. The body's own transform must be up to date first.
btTransform relativeTo(const BodyProxy& b, const btTransform& pose) { return b.body->getWorldTransform().inverse() * pose; }

}  // namespace

// ---- ChainKey ----

ChainKey::Link ChainKey::linkOf(const Transform& t) {
  return Link{&t, t.localPosition(), t.localRotation(), t.localScale()};
}

bool ChainKey::parentsMatch(const Transform& t) const {
  const Transform* at = t.parent();
  for (const Link& link : parents_) {
    // If the chain has become shorter, `at` is null here and differs from the stored link, so it
    // is not dereferenced.
    if (link.transform != at || !same(link, *at)) return false;
    at = at->parent();
  }
  return at == nullptr;
}

// Compares which transforms form the chain, not their poses: a moved parent still matches, a
// changed one does not.
bool ChainKey::sameParents(const Transform& t) const {
  if (first_.transform != &t) return false;
  const Transform* at = t.parent();
  for (const Link& link : parents_) {
    if (link.transform != at) return false;
    at = at->parent();
  }
  // Without this, a new parent above the old root would go unnoticed, since all stored links still
  // match.
  return at == nullptr;
}

void ChainKey::capture(const Transform& t) {
  first_ = linkOf(t);
  parents_.clear();
  for (const Transform* at = t.parent(); at; at = at->parent()) parents_.push_back(linkOf(*at));
}

// ---- colliders ----

BodyProxy* Simulation::findBody(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (const auto& component : t->gameObject().components())
      if (auto* rb = dynamic_cast<const Rigidbody*>(component.get()); rb && rb->proxy_ && rb->proxy_->sim == this)
        return rb->proxy_;
  return nullptr;
}

void Simulation::detachChildren(BodyProxy& b) {
  // From the last to the first, because Bullet fills a removed slot with the last child and so
  // changes its index.
  for (int i = b.compound->getNumChildShapes(); i > 0; --i) b.compound->removeChildShapeByIndex(i - 1);
  b.compound->recalculateLocalAabb();
  // Placement stays Child, and that is how rebuildBody knows which members to attach again.
  for (ColliderProxy* child : b.children) child->childIndex = -1;
  b.children.clear();
  b.structureDirty = true;
}

void Simulation::takeOut(ColliderProxy& p) {
  // An own object leaves the Bullet world. An attached child empties the whole compound, since the
  // other indices would shift; one still waiting to be attached only marks the body for a rebuild.
  if (p.placement == Placement::Own) dynamics->removeCollisionObject(p.object.get());
  else if (p.placement == Placement::Child && p.body && p.childIndex >= 0) detachChildren(*p.body);
  else if (p.placement == Placement::Child && p.body) p.body->structureDirty = true;
  p.placement = Placement::None;
  p.childIndex = -1;
}

void Simulation::setBody(ColliderProxy& p, BodyProxy* body) {
  if (p.body == body) return;
  // Must run before `body` changes, because it works on the body the collider is leaving.
  takeOut(p);
  if (p.body) std::erase(p.body->members, &p);
  p.body = body;
  if (body) body->members.push_back(&p);
}

// Brings one collider fully up to date: records its transform chain and fields, finds its body,
// measures it, rebuilds the shape if needed, then places it as a child of the body's compound or
// as an object of its own.
void Simulation::refresh(ColliderProxy& p) {
  Collider& c = *p.collider;
  const Transform& t = c.transform();
  Watch& w = watches[p.listIndex];
  // Copied now because the mark is cleared below, while the body search and the rebuild decision
  // still need it.
  const bool dirty = w.dirty;
  const bool parentsChanged = !p.chain.sameParents(t);
  p.chain.capture(t);
  const ShapeFields before = p.fields;
  const std::string meshBefore = p.meshFile;
  p.fields = readFields(c, p.kind);
  if (p.kind == ShapeKind::Mesh) p.meshFile = static_cast<const MeshCollider&>(c).meshFile;
  w.transform = &t;
  w.position = t.localPosition();
  w.rotation = t.localRotation();
  w.scale = t.localScale();
  w.fields = p.fields;
  w.root = t.parent() == nullptr;
  w.dirty = false;
  // Moving a parent cannot change which body the collider belongs to, so the search up the chain
  // is left out for plain moves.
  if (dirty || parentsChanged) setBody(p, findBody(c));
  const bool rebuild = dirty || !p.shape || (p.kind == ShapeKind::Mesh && (before.option != p.fields.option || meshBefore != p.meshFile));

  const Measure m = measure(p, t);
  // The collider only leaves the Bullet world; its proxy stays, and a later refresh that finds a
  // size puts it back.
  if (!m.ok) {
    takeOut(p);
    return;
  }
  if (rebuild || !sameSize(m.dims, p.builtDims)) {
    takeOut(p);
    p.builtDims = m.dims;
    if (!buildShape(p, m.dims)) {
      p.shape.reset();
      return;
    }
  }
  p.pose = m.pose;

  // Only solid boxes, spheres and capsules give a body its shape. Triggers and meshes below go in
  // as separate objects even when they have a body.
  if (p.body && !p.fields.isTrigger && p.kind != ShapeKind::Mesh) {
    if (p.placement == Placement::Own) takeOut(p);
    BodyProxy& b = *p.body;
    // An attached child just gets its new offset. Otherwise it is marked, and rebuildBody attaches
    // it once the colliders have been refreshed.
    if (p.placement == Placement::Child && p.childIndex >= 0 && !b.structureDirty) {
      b.compound->updateChildTransform(p.childIndex, relativeTo(b, p.pose));
      if (b.inWorld) dynamics->updateSingleAabb(b.body.get());
    } else {
      p.placement = Placement::Child;
      b.structureDirty = true;
    }
    return;
  }

  // Reached when a former child has lost its body or become a trigger.
  if (p.placement == Placement::Child) takeOut(p);
  const int group = p.fields.isTrigger ? kTriggerGroup : kStaticGroup;
  // Bullet takes the group and mask when an object is added, so switching between trigger and
  // solid needs a removal and a new add.
  if (p.placement == Placement::Own && p.group != group) takeOut(p);
  if (!p.object) {
    p.object = std::make_unique<btCollisionObject>();
    p.object->setCollisionShape(p.shape.get());
    p.object->setUserPointer(&p.tag);
  }
  p.object->setWorldTransform(p.pose);
  p.object->setInterpolationWorldTransform(p.pose);
  if (p.placement == Placement::Own) {
    dynamics->updateSingleAabb(p.object.get());
    return;
  }
  // Colliders of one body share an owner; without a body it is the game object. Setting it only on
  // adding is enough, because setBody takes the object out whenever the body changes.
  p.tag.owner = p.body ? static_cast<const void*>(p.body) : static_cast<const void*>(&c.gameObject());
  if (group == kTriggerGroup) {
    // Contacts are still found, but they push nothing.
    p.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
    p.object->forceActivationState(DISABLE_DEACTIVATION);
    dynamics->addCollisionObject(p.object.get(), kTriggerGroup, kAllGroups);
  } else {
    p.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // Asleep: the step leaves its bounds alone; the sync updates them when it moves.
    p.object->forceActivationState(ISLAND_SLEEPING);
    dynamics->addCollisionObject(p.object.get(), kStaticGroup, kDynamicGroup | kTriggerGroup);
  }
  p.group = group;
  p.placement = Placement::Own;
}

// ---- bodies ----

void Simulation::syncBody(BodyProxy& b) {
  Rigidbody& rb = *b.rb;
  // Checked before the early return below, since these fields can change while the body stands
  // still. The change itself waits for rebuildBody.
  if (rb.isKinematic != b.kinematic || !sameBits(rb.mass, b.lastMassField)) b.structureDirty = true;
  const Transform& t = rb.transform();
  if (!b.poseDirty && b.chain.matches(t)) return;
  b.chain.capture(t);
  const glm::vec3 position = t.position();
  const glm::quat rotation = t.rotation();
  // The body stays at its last finite pose.
  if (!finite(position) || !std::isfinite(rotation.w + rotation.x + rotation.y + rotation.z)) return;
  const btTransform pose(toBt(rotation), toBt(position));
  // Written before any collider is refreshed, because child offsets are computed from it.
  b.body->setWorldTransform(pose);
  // A kinematic body's velocity comes from its motion between steps; anything else jumps.
  if (b.poseDirty || !b.kinematic) b.body->setInterpolationWorldTransform(pose);
  b.poseDirty = false;
  if (b.inWorld) dynamics->updateSingleAabb(b.body.get());
}

void Simulation::rebuildBody(BodyProxy& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  // The body is taken out while its shape, mass and flags change, since Bullet sorts it by them
  // when it is added.
  if (b.inWorld) dynamics->removeRigidBody(&body);
  b.inWorld = false;
  detachChildren(b);
  for (ColliderProxy* m : b.members) {
    // Triggers, meshes and members without a size have another placement, so they add nothing to
    // the compound.
    if (m->placement != Placement::Child || !m->shape) continue;
    // detachChildren has emptied both lists, so a position in `children` is also the index in the
    // compound.
    m->childIndex = static_cast<int>(b.children.size());
    b.children.push_back(m);
    b.compound->addChildShape(relativeTo(b, m->pose), m->shape.get());
  }

  // The field is judged only when it changes: a mass of 0 is reported once, 0.001 is used, and
  // rb.mass itself stays 0.
  if (!sameBits(rb.mass, b.lastMassField)) {
    b.lastMassField = rb.mass;
    b.mass = rb.mass;
    if (!std::isfinite(rb.mass) || rb.mass <= 0.0f) {
      log::warning("Rigidbody on \"" + objectPath(rb.gameObject()) + "\": mass " + std::to_string(rb.mass) +
                   " is not a positive number; " + std::to_string(kSmallestMass) + " is used");
      b.mass = kSmallestMass;
    }
  }
  const bool becameKinematic = rb.isKinematic && !b.kinematic;
  b.kinematic = rb.isKinematic;
  // Read before setMassProps and written back after it, because Bullet marks a body of mass 0 as
  // static and a kinematic one must not keep that mark.
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.kinematic) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Only at the switch, so that a rebuild for another reason does not stop a body that was
    // kinematic already.
    if (becameKinematic) {
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
    }
  } else {
    // For a solid ball the inertia is 2/5 × mass × radius²; a radius of 0.5 gives the factor 0.1
    // used below.
    btVector3 inertia(0, 0, 0);
    // A body without solid colliders turns like a ball of diameter 1.
    if (b.children.empty()) inertia = btVector3(1, 1, 1) * (0.1f * b.mass);
    else b.compound->calculateLocalInertia(b.mass, inertia);
    body.setMassProps(b.mass, inertia);
  }
  body.setCollisionFlags(flags);
  body.updateInertiaTensor();

  const int group = b.kinematic ? kKinematicGroup : kDynamicGroup;
  int mask = b.kinematic ? (kDynamicGroup | kTriggerGroup) : kAllGroups;
  // A body with an empty compound is still moved by the step but is paired with nothing.
  if (b.children.empty()) mask = 0;
  dynamics->addRigidBody(&body, group, mask);
  body.forceActivationState(DISABLE_DEACTIVATION);
  b.inWorld = true;
  b.structureDirty = false;
}

void Simulation::queueBelow(const Transform& t) {
  // Cuts off branches that hold no collider or body, so moving a large plain hierarchy costs
  // little.
  if (t.poseWatchesBelow() == 0) return;
  if (t.poseWatches() != 0) {
    // The record names a collider or body directly when it can; if a count is above zero with no
    // pointer, the components have to be searched.
    const auto found = watchedHere.find(&t);
    const WatchedHere* here = found == watchedHere.end() ? nullptr : &found->second;
    // A lone collider or body (or one of each: they go on separate lists) is known without a look at
    // the components.
    const bool known = here && (here->colliders == 0 || here->collider) && (here->bodies == 0 || here->body);
    if (known) {
      if (ColliderProxy* p = here->collider; p && !watches[p->listIndex].queued) {
        // The mark keeps a collider from being queued twice, as when both it and its parent have
        // moved.
        watches[p->listIndex].queued = true;
        queued.push_back(p);
      }
      if (BodyProxy* b = here->body; b && !b->queued) {
        b->queued = true;
        queuedBodies.push_back(b);
      }
    } else {
      queueComponents(t);
    }
  }
  for (const Transform* child : t.children()) queueBelow(*child);
}

void Simulation::queueComponents(const Transform& t) {
  for (const auto& component : t.gameObject().components()) {
    if (auto* c = dynamic_cast<Collider*>(component.get())) {
      if (ColliderProxy* p = c->proxy_; p && p->sim == this && !watches[p->listIndex].queued) {
        watches[p->listIndex].queued = true;
        queued.push_back(p);
      }
    } else if (auto* rb = dynamic_cast<Rigidbody*>(component.get())) {
      if (BodyProxy* b = rb->proxy_; b && b->sim == this && !b->queued) {
        b->queued = true;
        queuedBodies.push_back(b);
      }
    }
  }
}

void Simulation::collectMoved() {
  if (!world) return;
  world->takeMovedTransforms(moved);
  for (const Transform* t : moved) queueBelow(*t);
}

// The order matters: bodies get their poses first, colliders then compute offsets from them, and
// bodies whose structure changed are rebuilt last from the refreshed members.
void Simulation::sync() {
  collectMoved();
  for (auto& b : bodies) {
    syncBody(*b);
    b->queued = false;
  }
  const std::size_t n = watches.size();
  for (std::size_t i = 0; i < n; ++i) {
    Watch& w = watches[i];
    // `watches` and `colliders` run in parallel, and listIndex is the position in both.
    ColliderProxy& p = *colliders[i];
    // Three cases by cost: a dirty collider is refreshed unasked, a queued one is compared by pose
    // and fields, and one that has not moved by fields alone.
    if (w.dirty) {
      refresh(p);
    } else if (w.queued) {
      if (!p.chain.unchanged() || !fieldsUnchanged(p)) refresh(p);
    } else if (w.kind == ShapeKind::Mesh ? !fieldsUnchanged(p) : !sameFields(readFields(*w.collider, w.kind), w.fields)) {
      refresh(p);
    }
    w.queued = false;
  }
  lastMovedChecks = queued.size();
  queued.clear();
  queuedBodies.clear();
  for (auto& b : bodies)
    if (b->structureDirty) rebuildBody(*b);
  membershipChanged = false;
}

// The cheap form of sync for use between steps: it visits only what has moved, unless
// membershipChanged calls for the full pass.
void Simulation::syncForQuery() {
  if (membershipChanged) {
    sync();
    return;
  }
  collectMoved();
  lastMovedChecks = queued.size();
  // Fields edited on an object that did not move are not noticed here; checkFields finds those and
  // asks for a full sync.
  if (queued.empty() && queuedBodies.empty()) return;
  bool rebuild = false;
  for (BodyProxy* b : queuedBodies) {
    syncBody(*b);
    b->queued = false;
    // Gathered over both loops so that the pass over all bodies runs only when one needs a
    // rebuild.
    rebuild = rebuild || b->structureDirty;
  }
  for (ColliderProxy* p : queued) {
    Watch& w = watches[p->listIndex];
    if (w.dirty || !p->chain.unchanged() || !fieldsUnchanged(*p)) refresh(*p);
    w.queued = false;
    rebuild = rebuild || (p->body && p->body->structureDirty);
  }
  queued.clear();
  queuedBodies.clear();
  if (rebuild)
    for (auto& b : bodies)
      if (b->structureDirty) rebuildBody(*b);
}

// Refreshes nothing itself: the first difference sets the flag that makes the next query run a
// full sync, so the search can stop there.
void Simulation::checkFields() {
  if (membershipChanged) return;
  const std::size_t n = watches.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Watch& w = watches[i];
    const bool same = w.kind == ShapeKind::Mesh ? fieldsUnchanged(*colliders[i])
                                                : sameFields(readFields(*w.collider, w.kind), w.fields);
    if (!same) {
      membershipChanged = true;
      return;
    }
  }
}

}  // namespace engine::physics::detail
