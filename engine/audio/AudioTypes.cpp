#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void registerAudioTypes(TypeRegistry& registry) { (void)registry; }

}  // namespace engine
