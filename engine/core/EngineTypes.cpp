/*
 * Runs the registration function of each module in turn on the given registry, starting with the
 * core types.
 */
#include "engine/core/EngineTypes.h"

namespace engine {

void registerEngineTypes(TypeRegistry& registry) {
  registerCoreTypes(registry);
  registerRenderTypes(registry);
  registerAudioTypes(registry);
  registerPhysicsTypes(registry);
  registerUiTypes(registry);
  registerAnimTypes(registry);
  registerNavTypes(registry);
  registerNetTypes(registry);
}

}  // namespace engine
