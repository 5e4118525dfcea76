#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void registerPhysicsTypes(TypeRegistry& registry) { (void)registry; }

}  // namespace engine
