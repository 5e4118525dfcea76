// Level-data names of the physics components, and the loader of mesh files.
#include <array>
#include <utility>

#include "engine/core/Assets.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {


// Each add ties a level-data name to a class, and each field call ties a key to a member. The
// strings are what level files hold, so changing one breaks saved data, while a C++ member can be
// renamed freely.
void registerPhysicsTypes(TypeRegistry& registry) {
  Assets::registerLoader<TriangleMesh>(
      [](Assets& assets, const std::string& path) { return parseObj(assets.readText(path), path); });

  // isTrigger and center belong to the Collider base and are listed again for each shape, since no
  // entry here refers to another.
  registry.add<BoxCollider>("BoxCollider")
      .field("isTrigger", &Collider::isTrigger)
      .field("center", &Collider::center)
      .field("size", &BoxCollider::size);
  registry.add<SphereCollider>("SphereCollider")
      .field("isTrigger", &Collider::isTrigger)
      .field("center", &Collider::center)
      .field("radius", &SphereCollider::radius);
  registry.add<CapsuleCollider>("CapsuleCollider")
      .field("isTrigger", &Collider::isTrigger)
      .field("center", &Collider::center)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
  registry.add<MeshCollider>("MeshCollider")
      .field("isTrigger", &Collider::isTrigger)
      .field("center", &Collider::center)
      .field("mesh", &MeshCollider::mesh)
      .field("meshFile", &MeshCollider::meshFile);
  // Settings alone are named here; the velocity and the pending pushes are run-time state and stay
  // out of level data.
  registry.add<Rigidbody>("Rigidbody")
      .field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic);
}

}  // namespace engine
