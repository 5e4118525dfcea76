#pragma once
// Inside the physics world: the Bullet objects behind colliders and bodies. Included only by the
// physics module's own sources; nothing outside engine/physics sees a Bullet type.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {
class World;
}

namespace engine::physics::detail {

// Broadphase groups: who may touch whom. Static colliders never meet each other.
enum Group : int {
  kStaticGroup = 1,
  kKinematicGroup = 2,
  kDynamicGroup = 4,
  kTriggerGroup = 8,
  kAllGroups = 15,
};

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule, Mesh };

// Where a collider's shape is in the Bullet world: nowhere (off or of zero size), as its own collision
// object, or as a child of its body's compound shape.
enum class Placement : std::uint8_t { None, Own, Child };

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

/// The chain of local transforms a world pose is made of, as last seen; a cheap test for "moved".
class ChainKey {
 public:
  /// Same transforms in the same order, with bit-identical local values.
  bool matches(const Transform& t) const {
    if (first_.transform != &t || !same(first_, t)) return false;
    if (parents_.empty()) return t.parent() == nullptr;
    return parentsMatch(t);
  }
  /// matches() for the transform captured last (false before any capture).
  bool unchanged() const { return first_.transform && matches(*first_.transform); }
  /// Same chain of parents (values aside).
  bool sameParents(const Transform& t) const;
  void capture(const Transform& t);
  const Transform* captured() const { return first_.transform; }

 private:
  struct Link {
    const Transform* transform = nullptr;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{0.0f};
  };
  static bool same(const Link& link, const Transform& t) {
    const glm::vec3 position = t.localPosition();
    const glm::quat rotation = t.localRotation();
    const glm::vec3 scale = t.localScale();
    return std::memcmp(&link.position, &position, sizeof position) == 0 &&
           std::memcmp(&link.rotation, &rotation, sizeof rotation) == 0 &&
           std::memcmp(&link.scale, &scale, sizeof scale) == 0;
  }
  bool parentsMatch(const Transform& t) const;
  static Link linkOf(const Transform& t);
  Link first_;
  std::vector<Link> parents_;
};

/// The collider fields a shape is built from, as last seen.
struct ShapeFields {
  glm::vec3 center{0.0f};
  glm::vec3 params{0.0f};
  int option = 0;
  bool isTrigger = false;
};

struct BodyProxy;
struct Simulation;

/// What every Bullet object carries as its user pointer.
struct ObjectTag {
  struct ColliderProxy* collider = nullptr;
  BodyProxy* body = nullptr;
  /// Objects with the same owner (one game object, or one body) never touch.
  const void* owner = nullptr;
};

struct MeshData {
  std::shared_ptr<const TriangleMesh> source;
  std::vector<float> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

/// What the sync looks at first for each collider, packed in one array so that the check of thousands of
/// unchanged colliders reads little else: its own transform's local values and its fields as last seen.
struct Watch {
  const Transform* transform = nullptr;
  const Collider* collider = nullptr;
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{0.0f};
  ShapeFields fields;
  ShapeKind kind = ShapeKind::Box;
  /// Its transform had no parent: nothing else can move it.
  bool root = false;
  /// Needs a full refresh at the next sync (new, or its body came or went).
  bool dirty = true;
  /// Its transform or a parent's moved since the last sync: on the sync's list to look at.
  bool queued = false;
};

struct ColliderProxy {
  Collider* collider = nullptr;
  ShapeKind kind = ShapeKind::Box;
  ShapeFields fields;
  ChainKey chain;

  Simulation* sim = nullptr;
  std::uint64_t id = 0;
  Placement placement = Placement::None;
  bool warned = false;
  std::size_t listIndex = 0;
  std::string meshFile;
  BodyProxy* body = nullptr;

  // The shape as built: its world-scaled dimensions (or the mesh's scale) and its world pose.
  glm::vec3 builtDims{-1.0f};
  btTransform pose = btTransform::getIdentity();
  int childIndex = -1;
  int group = 0;

  MeshData mesh;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;
  ObjectTag tag;
};

struct BodyProxy {
  Simulation* sim = nullptr;
  Rigidbody* rb = nullptr;
  std::uint64_t id = 0;
  std::size_t listIndex = 0;
  /// The compound must be rebuilt and the body put back into the world.
  bool structureDirty = true;
  bool poseDirty = true;
  bool inWorld = false;
  bool warnedPose = false;
  /// Its transform or a parent's moved since the last sync.
  bool queued = false;

  // Field values as last applied.
  bool kinematic = false;
  float mass = 1.0f;
  float lastMassField = 1.0f;

  ChainKey chain;
  std::vector<ColliderProxy*> members;
  std::vector<ColliderProxy*> children;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  ObjectTag tag;
};

class Dispatcher final : public btCollisionDispatcher {
 public:
  explicit Dispatcher(btCollisionConfiguration* config);
  /// While set, only pairs with a trigger are processed; otherwise only pairs without.
  bool triggerPass = false;
};

/// The broadphase with one difference from Bullet's own: static colliders (the ground, castles, and the
/// colliders of objects that move without a body, such as walking soldiers) stay in the tree that is never
/// tested against itself when they move, and a move is tested against the moving tree only. Statics never
/// touch statics, so the pairs between a thousand soldiers walking side by side are never looked for.
class Broadphase final : public btDbvtBroadphase {
 public:
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher* dispatcher) override;
};

class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct TouchKey {
  std::uint64_t a = 0, b = 0;
  auto operator<=>(const TouchKey&) const = default;
};

struct Simulation {
  Simulation();
  ~Simulation();
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  // Bullet, in construction order (destroyed in reverse).
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<Dispatcher> dispatcher;
  std::unique_ptr<Broadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
  PairFilter filter;

  std::vector<std::unique_ptr<ColliderProxy>> colliders;
  /// One per collider, at the same index.
  std::vector<Watch> watches;
  std::vector<std::unique_ptr<BodyProxy>> bodies;
  std::vector<TouchKey> touching;
  /// The colliders and bodies on each watched transform. One with at most one collider and one body is
  /// queued straight from here; one with more colliders is read component by component, in their order.
  struct WatchedHere {
    int colliders = 0;
    int bodies = 0;
    ColliderProxy* collider = nullptr;
    BodyProxy* body = nullptr;
  };
  std::unordered_map<const Transform*, WatchedHere> watchedHere;
  void watchHere(const Transform& t, ColliderProxy* collider, BodyProxy* body);
  void unwatchHere(const Transform& t, ColliderProxy* collider, BodyProxy* body);
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  std::uint64_t nextId = 1;

  // Membership (PhysicsWorld.cpp).
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);

  // Bringing Bullet up to date with the transforms (PhysicsSync.cpp).
  /// Everything: every body, every collider's fields, and the colliders whose transforms (or parents)
  /// moved since the last sync.
  void sync();
  /// Only what changed: the colliders and bodies whose transforms (or parents) moved since the last
  /// sync, or everything when colliders or bodies came or went. A collider field changed after a cast is
  /// read at the next frame or the next physics step.
  void syncForQuery();
  /// The frame's look at collider fields (sizes, centres, triggers): a change makes the next query sync
  /// in full.
  void checkFields();
  void markDirty(ColliderProxy& p) {
    watches[p.listIndex].dirty = true;
    membershipChanged = true;
  }
  /// The world whose moved transforms the syncs read.
  World* world = nullptr;
  bool membershipChanged = true;
  /// Colliders the last sync looked at for a move.
  std::size_t lastMovedChecks = 0;
  std::vector<Transform*> moved;
  std::vector<ColliderProxy*> queued;
  std::vector<BodyProxy*> queuedBodies;
  /// Puts the colliders and bodies on and below the moved transforms on the lists above.
  void collectMoved();
  void queueBelow(const Transform& t);
  void queueComponents(const Transform& t);
  void refresh(ColliderProxy& p);
  void syncBody(BodyProxy& b);
  void rebuildBody(BodyProxy& b);
  void setBody(ColliderProxy& p, BodyProxy* body);
  void detachChildren(BodyProxy& b);
  void takeOut(ColliderProxy& p);
  BodyProxy* findBody(const Collider& c) const;

  // The step (PhysicsWorld.cpp).
  void step(World& world);
  void applyPushes(float dt);
  void writeBack();
  std::vector<std::pair<Handle<Collider>, Handle<Collider>>> triggerStarts();

  // Rays (Raycast.cpp).
  bool cast(const Ray& ray, float maxDistance, bool all, std::vector<RaycastHit>& out);
};

/// "Root/Child/Object" for log lines.
std::string objectPath(const GameObject& object);

}  // namespace engine::physics::detail
