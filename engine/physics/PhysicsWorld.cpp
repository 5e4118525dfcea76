/*
 * Runs the fixed physics step on Bullet and answers ray queries. PhysicsWorld forwards to a
 * Simulation, which owns the Bullet objects and one proxy per registered collider or Rigidbody;
 * component and proxy point at each other until removal. A step syncs transforms into Bullet,
 * applies the gathered pushes, simulates, writes poses back, then syncs again and dispatches the
 * trigger pairs, whose new touches become onTriggerEnter calls. The dispatcher's triggerPass flag
 * decides which half of the pairs a dispatch handles, so it must be set before each one.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Simulation.h"

namespace engine {

namespace physics::detail {

namespace {

// The groups of both sides are joined, so one trigger is enough to make the pair a trigger pair.
bool isTriggerPair(const btBroadphasePair& pair) {
  return ((pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup) & kTriggerGroup) != 0;
}

// With triggerPass false, trigger pairs leave before any contact is computed; with it true, all
// the others do. The cast relies on this callback being installed by Dispatcher alone.
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  if (isTriggerPair(pair) != static_cast<Dispatcher&>(dispatcher).triggerPass) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// The user pointer is read as an ObjectTag unchecked, so an object in this world must carry either
// an ObjectTag or null.
const ObjectTag* tagOf(const btCollisionObject* object) {
  return object ? static_cast<const ObjectTag*>(object->getUserPointer()) : nullptr;
}

// The collider behind one side of a contact: the object's own, or the compound child it names.
ColliderProxy* contactCollider(const btCollisionObject* object, int childIndex) {
  const ObjectTag* tag = tagOf(object);
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  if (!tag->body || tag->body->children.empty()) return nullptr;
  const auto& children = tag->body->children;
  // A child index outside the list falls back to the first child: with three children, 2 gives
  // children[2], while -1 or 7 gives children[0].
  return childIndex >= 0 && static_cast<std::size_t>(childIndex) < children.size() ? children[childIndex] : children[0];
}

// Tells the behaviours on the collider's own object, then those on its body's object. The other
// collider is held by handle and read again before each call, because a callback may destroy it;
// the rest are then skipped.
void notify(Collider& self, const Handle<Collider>& other) {
  GameObject* objects[2] = {&self.gameObject(), nullptr};
  // A body on the same object is left out, or its behaviours would hear of one touch twice.
  if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != objects[0]) objects[1] = &rb->gameObject();
  for (GameObject* object : objects) {
    if (!object) continue;
    // Index loop: a callback may add components.
    for (std::size_t i = 0; i < object->components().size(); ++i) {
      auto* behaviour = dynamic_cast<Behaviour*>(object->components()[i].get());
      if (!behaviour || !behaviour->isActiveAndEnabled()) continue;
      Collider* o = other.get();
      if (!o) return;
      behaviour->onTriggerEnter(*o);
    }
  }
}

}  // namespace

Dispatcher::Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
  setNearCallback(nearCallback);
}

namespace {

// Bullet's stage lists: doubly linked through links[0] (previous) and links[1] (next).
void unlink(btDbvtProxy* proxy, btDbvtProxy*& list) {
  // Without a previous proxy this one is the head, so the list itself must move on. The caller has
  // to pass the list the proxy is really in, or another list's head is overwritten.
  if (proxy->links[0]) proxy->links[0]->links[1] = proxy->links[1];
  else list = proxy->links[1];
  if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
  proxy->links[0] = proxy->links[1] = nullptr;
}

void link(btDbvtProxy* proxy, btDbvtProxy*& list) {
  proxy->links[0] = nullptr;
  proxy->links[1] = list;
  if (list) list->links[0] = proxy;
  list = proxy;
}

// Receives pairs of overlapping leaves from a tree walk and hands their proxies to the pair cache,
// which applies the overlap filter and keeps a pair it already has.
struct PairAdder : btDbvt::ICollide {
  btDbvtBroadphase* broadphase = nullptr;
  void Process(const btDbvtNode* a, const btDbvtNode* b) {
    auto* pa = static_cast<btDbvtProxy*>(a->data);
    auto* pb = static_cast<btDbvtProxy*>(b->data);
    if (pa == pb) return;
    broadphase->m_paircache->addOverlappingPair(pa, pb);
    ++broadphase->m_newpairs;
  }
  void Process(const btDbvtNode*) {}
};

}  // namespace

// Static proxies live in the fixed tree and are tested here against the moving tree alone, so two
// static objects never become a pair through this path. Everything else takes Bullet's usual
// route.
void Broadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absProxy);
  if (proxy->m_collisionFilterGroup != kStaticGroup) {
    btDbvtBroadphase::setAabb(absProxy, aabbMin, aabbMax, dispatcher);
    return;
  }
  btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  bool changed = true;
  if (proxy->stage != STAGECOUNT) {
    // New (Bullet puts every new object in the moving tree): over to the other one for good.
    unlink(proxy, m_stageRoots[proxy->stage]);
    m_sets[DYNAMIC_SET].remove(proxy->leaf);
    proxy->leaf = m_sets[FIXED_SET].insert(box, proxy);
    proxy->stage = STAGECOUNT;
    link(proxy, m_stageRoots[STAGECOUNT]);
  } else {
    // The leaf is kept a little larger than the shape, so that a small move leaves the tree as it is.
    changed = m_sets[FIXED_SET].update(proxy->leaf, box, gDbvtMargin);
  }
  // The exact bounds are stored even when the tree is left alone, since the leaf's own box may be
  // larger.
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  // An unchanged leaf overlaps the same leaves as before, so there are no new pairs to look for.
  if (!changed) return;
  // Pairs that no longer overlap are dropped by the next pair update.
  m_needcleanup = true;
  if (!m_sets[DYNAMIC_SET].m_root) return;
  PairAdder adder;
  adder.broadphase = this;
  m_sets[DYNAMIC_SET].collideTTpersistentStack(m_sets[DYNAMIC_SET].m_root, proxy->leaf, adder);
}

// Each side's mask must accept the other's group. Parts with the same owner never pair, which
// keeps a body from touching itself; an object without a tag is judged by its masks alone.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  const ObjectTag* ta = tagOf(static_cast<const btCollisionObject*>(a->m_clientObject));
  const ObjectTag* tb = tagOf(static_cast<const btCollisionObject*>(b->m_clientObject));
  return !ta || !tb || ta->owner != tb->owner;
}

// Names are put in front while walking up the parents, so "Wheel" under "Car" under "Level" gives
// "Level/Car/Wheel".
std::string objectPath(const GameObject& object) {
  std::string path = object.name();
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

// The dynamics world keeps plain pointers to the other four objects, and the pair cache one to the
// filter member, so all of them have to outlive it.
Simulation::Simulation()
    : config(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<Dispatcher>(config.get())),
      broadphase(std::make_unique<Broadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get())) {
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  dynamics->setGravity(toBt(gravity));
  // Static colliders get their bounds updated when they move, not every step.
  dynamics->setForceUpdateAllAabbs(false);
}

// Bullet's world must let go of the objects before their proxies are freed. Clearing proxy_ keeps
// components that outlive the simulation from pointing at freed memory.
Simulation::~Simulation() {
  for (auto& p : colliders) {
    takeOut(*p);
    if (p->collider) p->collider->proxy_ = nullptr;
  }
  for (auto& b : bodies) {
    if (b->inWorld) dynamics->removeRigidBody(b->body.get());
    if (b->rb) b->rb->proxy_ = nullptr;
  }
}

// ---- membership ----

void Simulation::addCollider(Collider& c) {
  membershipChanged = true;
  // Adding a registered collider again keeps its proxy, so the counts and pose watches below stay
  // balanced with a single removal.
  if (c.proxy_) return;
  auto owned = std::make_unique<ColliderProxy>();
  ColliderProxy& p = *owned;
  p.sim = this;
  p.collider = &c;
  // Colliders and bodies draw from one rising counter; triggerStarts orders and compares touches
  // by these ids.
  p.id = nextId++;
  // Whatever is none of the three tested classes becomes a box, so a new collider class needs its
  // own branch here.
  if (dynamic_cast<SphereCollider*>(&c)) p.kind = ShapeKind::Sphere;
  else if (dynamic_cast<CapsuleCollider*>(&c)) p.kind = ShapeKind::Capsule;
  else if (dynamic_cast<MeshCollider*>(&c)) p.kind = ShapeKind::Mesh;
  else p.kind = ShapeKind::Box;
  p.tag.collider = &p;
  p.listIndex = colliders.size();
  c.proxy_ = &p;
  c.transform().addPoseWatch();
  watchHere(c.transform(), &p, nullptr);
  Watch w;
  w.collider = &c;
  w.kind = p.kind;
  // watches and colliders run in parallel: the same index must mean the same collider in both, so
  // they grow, swap and shrink together.
  watches.push_back(w);
  colliders.push_back(std::move(owned));
}

void Simulation::removeCollider(Collider& c) {
  membershipChanged = true;
  ColliderProxy* p = c.proxy_;
  if (!p) return;
  // The proxy has to leave Bullet and its body first, because pop_back below frees it.
  takeOut(*p);
  setBody(*p, nullptr);
  c.proxy_ = nullptr;
  c.transform().removePoseWatch();
  unwatchHere(c.transform(), p, nullptr);
  // The last entry fills the gap so that removal needs no shifting: removing index 1 of 5 moves
  // entry 4 to index 1 and corrects its listIndex. List order is therefore not stable.
  const std::size_t at = p->listIndex;
  if (at + 1 != colliders.size()) {
    std::swap(colliders[at], colliders.back());
    std::swap(watches[at], watches.back());
    colliders[at]->listIndex = at;
  }
  colliders.pop_back();
  watches.pop_back();
}

void Simulation::addBody(Rigidbody& rb) {
  membershipChanged = true;
  if (rb.proxy_) return;
  auto owned = std::make_unique<BodyProxy>();
  BodyProxy& b = *owned;
  b.sim = this;
  b.rb = &rb;
  b.id = nextId++;
  b.tag.body = &b;
  b.tag.owner = &b;
  b.compound = std::make_unique<btCompoundShape>();
  // The mass of 1 and the empty compound are only starting values. There is no motion state, so
  // poses are read from the body itself in writeBack.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.compound.get());
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b.tag);
  // World gravity is switched off for the body because applyPushes sets it each step according to
  // useGravity.
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // The body never falls asleep, so a push or a changed setting takes effect without waking it.
  b.body->setActivationState(DISABLE_DEACTIVATION);
  // removeBody saves the velocity in the component, so a body that is removed and added again
  // keeps its speed.
  b.body->setLinearVelocity(toBt(rb.velocity_));
  b.listIndex = bodies.size();
  rb.proxy_ = &b;
  rb.transform().addPoseWatch();
  watchHere(rb.transform(), nullptr, &b);
  bodies.push_back(std::move(owned));
  // Colliders below may now belong to this body.
  for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>())
    if (c->proxy_) markDirty(*c->proxy_);
}

void Simulation::watchHere(const Transform& t, ColliderProxy* collider, BodyProxy* body) {
  WatchedHere& here = watchedHere[&t];
  // The pointer is kept only while the transform has exactly one collider: the first add stores it
  // (count 0 to 1), a second clears it (1 to 2). Bodies follow the same rule below.
  if (collider) here.collider = here.colliders++ == 0 ? collider : nullptr;
  if (body) here.body = here.bodies++ == 0 ? body : nullptr;
}

void Simulation::unwatchHere(const Transform& t, ColliderProxy* collider, BodyProxy* body) {
  auto it = watchedHere.find(&t);
  if (it == watchedHere.end()) return;
  WatchedHere& here = it->second;
  // The one left after a removal is not known here: the transform is read component by component until
  // it has none of that kind.
  if (collider && --here.colliders >= 0) here.collider = nullptr;
  if (body && --here.bodies >= 0) here.body = nullptr;
  // The entry goes with its last component, so the map doesn't keep the address of a transform
  // that may be destroyed.
  if (here.colliders <= 0 && here.bodies <= 0) watchedHere.erase(it);
}

void Simulation::removeBody(Rigidbody& rb) {
  membershipChanged = true;
  BodyProxy* b = rb.proxy_;
  if (!b) return;
  // Must be read before the body is freed; addBody starts from this value.
  rb.velocity_ = toGlm(b->body->getLinearVelocity());
  if (b->inWorld) dynamics->removeRigidBody(b->body.get());
  b->inWorld = false;
  detachChildren(*b);
  // The loop walks a copy, so the member list may change while colliders are taken off the body.
  // Marking them dirty makes them be looked at again without it.
  for (ColliderProxy* p : std::vector<ColliderProxy*>(b->members)) {
    takeOut(*p);
    setBody(*p, nullptr);
    markDirty(*p);
  }
  rb.proxy_ = nullptr;
  rb.transform().removePoseWatch();
  unwatchHere(rb.transform(), nullptr, b);
  const std::size_t at = b->listIndex;
  if (at + 1 != bodies.size()) {
    std::swap(bodies[at], bodies.back());
    bodies[at]->listIndex = at;
  }
  bodies.pop_back();
}

// ---- the step ----

void Simulation::applyPushes(float dt) {
  // Damping per step: the velocity is multiplied by (1 - drag × dt), as Bullet's (1 - d)^dt.
  auto damping = [dt](float drag) {
    // With drag 2 and dt 0.02, keep is 0.96 and the result is 1 - 0.96^50, about 0.87; Bullet's (1
    // - 0.87)^0.02 then gives 0.96 again. Negative drag counts as 0, and drag × dt of 1 or more
    // stops the body within the step.
    const float keep = std::clamp(1.0f - std::max(drag, 0.0f) * dt, 0.0f, 1.0f);
    return 1.0f - std::pow(keep, 1.0f / dt);
  };
  for (auto& bp : bodies) {
    BodyProxy& b = *bp;
    Rigidbody& rb = *b.rb;
    const bool moves = b.inWorld && !b.kinematic;
    if (moves) {
      btRigidBody& body = *b.body;
      body.setGravity(rb.useGravity ? toBt(gravity) : btVector3(0, 0, 0));
      body.setDamping(std::isfinite(rb.drag) ? damping(rb.drag) : 0.0f,
                      std::isfinite(rb.angularDrag) ? damping(rb.angularDrag) : 0.0f);
      // Impulses and velocity changes act at once, and only impulses are divided by mass: an
      // impulse of 6 on mass 2 adds 3. Forces are left for Bullet to integrate over the step, with
      // accelerations multiplied by mass so that it cancels out.
      const glm::vec3 dv = rb.pendingImpulse_ / b.mass + rb.pendingVelocityChange_;
      if (dv != glm::vec3(0.0f)) body.setLinearVelocity(body.getLinearVelocity() + toBt(dv));
      const glm::vec3 force = rb.pendingForce_ + rb.pendingAcceleration_ * b.mass;
      if (force != glm::vec3(0.0f)) body.applyCentralForce(toBt(force));
    }
    // Cleared for every body, so pushes on a kinematic body or one outside the world are dropped,
    // not saved for later.
    rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingImpulse_ = rb.pendingVelocityChange_ = glm::vec3(0.0f);
  }
}

void Simulation::writeBack() {
  for (auto& bp : bodies) {
    BodyProxy& b = *bp;
    if (!b.inWorld || b.kinematic) continue;
    const btTransform& pose = b.body->getWorldTransform();
    const glm::vec3 position = toGlm(pose.getOrigin());
    const glm::quat rotation = toGlm(pose.getRotation());
    // One NaN or infinity makes the whole sum non-finite, so a single test covers all seven
    // numbers. The transform then keeps its last good pose, and the warning is logged once per
    // proxy.
    if (!std::isfinite(position.x + position.y + position.z + rotation.w + rotation.x + rotation.y + rotation.z)) {
      if (!b.warnedPose) log::warning("Rigidbody on \"" + objectPath(b.rb->gameObject()) + "\": its motion is no longer finite");
      b.warnedPose = true;
      continue;
    }
    Transform& t = b.rb->transform();
    t.setPosition(position);
    t.setRotation(rotation);
    // Has to follow both setters, so that the captured state is the pose just written.
    b.chain.capture(t);
  }
}

std::vector<std::pair<Handle<Collider>, Handle<Collider>>> Simulation::triggerStarts() {
  struct Touch {
    TouchKey key;
    ColliderProxy* a;
    ColliderProxy* b;
  };
  std::vector<Touch> now;
  btManifoldArray manifolds;
  btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    btBroadphasePair& pair = pairs[i];
    // A pair without an algorithm has not been through contact computation and has nothing to
    // read.
    if (!isTriggerPair(pair) || !pair.m_algorithm) continue;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int m = 0; m < manifolds.size(); ++m) {
      const btPersistentManifold* manifold = manifolds[m];
      for (int k = 0; k < manifold->getNumContacts(); ++k) {
        const btManifoldPoint& point = manifold->getContactPoint(k);
        // Bullet also keeps points that are close but still apart; these have a positive distance
        // and are no touch.
        if (point.getDistance() > 0.0f) continue;
        ColliderProxy* a = contactCollider(manifold->getBody0(), point.m_index0);
        ColliderProxy* b = contactCollider(manifold->getBody1(), point.m_index1);
        if (!a || !b || a == b) continue;
        // Lower id first, so that one touch has one key whichever side Bullet names first: 7 with
        // 3 and 3 with 7 both give (3, 7).
        if (b->id < a->id) std::swap(a, b);
        now.push_back({TouchKey{a->id, b->id}, a, b});
      }
    }
  }
  // One pair can have many contact points; sorting brings equal keys together for unique and keeps
  // them in order for the binary search.
  std::sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
  now.erase(std::unique(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
            now.end());

  std::vector<std::pair<Handle<Collider>, Handle<Collider>>> started;
  std::vector<TouchKey> keys;
  keys.reserve(now.size());
  for (const Touch& t : now) {
    keys.push_back(t.key);
    // touching holds the previous step's keys. If it has (1, 2) and now has (1, 2) and (1, 5),
    // only (1, 5) starts.
    if (!std::binary_search(touching.begin(), touching.end(), t.key)) started.emplace_back(t.a->collider, t.b->collider);
  }
  // The keys are already sorted, as the next search needs. Ended touches drop out here, so the
  // same two colliders can start again later.
  touching = std::move(keys);
  return started;
}

void Simulation::step(World& world) {
  const float dt = world.time().fixedDeltaTime();
  sync();
  applyPushes(dt);
  dispatcher->triggerPass = false;
  // With 0 substeps Bullet advances once by exactly dt, without splitting or interpolating.
  dynamics->stepSimulation(dt, 0, dt);
  writeBack();

  // Trigger contacts are read where everything stands after the motion. Only the motion can have changed
  // anything since the sync above, so only what moved is looked at again.
  syncForQuery();
  // The bodies have moved since Bullet's own pair search, so bounds and pairs are renewed before
  // the trigger dispatch, or it would work from the old positions.
  dynamics->updateAabbs();
  dynamics->computeOverlappingPairs();
  dispatcher->triggerPass = true;
  dispatcher->dispatchAllCollisionPairs(broadphase->getOverlappingPairCache(), dynamics->getDispatchInfo(), dispatcher.get());
  dispatcher->triggerPass = false;

  // The starts are complete before the first callback runs. Callbacks may destroy or disable
  // either collider, which is why the handles are tested here and again between the two notify
  // calls.
  for (auto& [a, b] : triggerStarts()) {
    if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
    notify(*a, b);
    if (a && b && b->isActiveAndEnabled()) notify(*b, a);
  }
}

}  // namespace physics::detail

// ---- the system ----

PhysicsWorld::PhysicsWorld() : sim_(std::make_unique<physics::detail::Simulation>()) {}
// Defined where Simulation is a complete type, which unique_ptr needs in order to delete it.
PhysicsWorld::~PhysicsWorld() = default;

// Creates the system on first use and gives the simulation its world, so callers should come
// through here and not add the system themselves.
PhysicsWorld& PhysicsWorld::of(World& world) {
  if (auto* existing = world.system<PhysicsWorld>()) return *existing;
  auto& physics = world.addSystem<PhysicsWorld>();
  physics.sim_->world = &world;
  return physics;
}

void PhysicsWorld::fixedStep(World& world) { sim_->step(world); }
void PhysicsWorld::beginFrame(World&) { sim_->checkFields(); }
void PhysicsWorld::syncTransforms() { sim_->sync(); }
std::size_t PhysicsWorld::movedCollidersLastSync() const { return sim_->lastMovedChecks; }

// On a miss, hit is left as the caller passed it.
bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
  std::vector<RaycastHit> out;
  if (!sim_->cast(ray, maxDistance, false, out) || out.empty()) return false;
  hit = out.front();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Ray& ray, float maxDistance) {
  std::vector<RaycastHit> out;
  sim_->cast(ray, maxDistance, true, out);
  return out;
}

glm::vec3 PhysicsWorld::gravity() const { return sim_->gravity; }

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
  // Opposite infinities add up to NaN, so they are refused as well.
  if (!std::isfinite(gravity.x + gravity.y + gravity.z)) {
    log::warning("physics: gravity must be finite; it stays as it was");
    return;
  }
  // applyPushes reads this copy for each body, since bodies ignore the world's own gravity; both
  // are kept equal.
  sim_->gravity = gravity;
  sim_->dynamics->setGravity(physics::detail::toBt(gravity));
}

std::size_t PhysicsWorld::colliderCount() const { return sim_->colliders.size(); }
std::size_t PhysicsWorld::bodyCount() const { return sim_->bodies.size(); }

void PhysicsWorld::add(Collider& collider) { sim_->addCollider(collider); }
void PhysicsWorld::remove(Collider& collider) { sim_->removeCollider(collider); }
void PhysicsWorld::add(Rigidbody& body) { sim_->addBody(body); }
void PhysicsWorld::remove(Rigidbody& body) { sim_->removeBody(body); }

namespace physics {

// Looks the system up without creating it: a world that has no physics yet simply reports no hit.
bool raycast(World& world, const Ray& ray, RaycastHit& hit, float maxDistance) {
  PhysicsWorld* physics = world.system<PhysicsWorld>();
  return physics && physics->raycast(ray, hit, maxDistance);
}

std::vector<RaycastHit> raycastAll(World& world, const Ray& ray, float maxDistance) {
  PhysicsWorld* physics = world.system<PhysicsWorld>();
  return physics ? physics->raycastAll(ray, maxDistance) : std::vector<RaycastHit>{};
}

}  // namespace physics
}  // namespace engine
